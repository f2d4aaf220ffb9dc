// Zip archives that hold one entry (minizip): compressed manifests, HTTP bodies and resource
// files are sent this way. Reads from a file or from bytes in memory; writes for the publisher.
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace acre {

class ZipArchive {
  public:
    // Receives the unpacked bytes in order; returning false stops the unpacking.
    using Sink = std::function<bool(const char* data, size_t size)>;

    // Streams the single entry of the archive at `path` (or held in `bytes`) into `sink`.
    // Returns false with `error` set when the archive is unreadable, holds other than exactly
    // one entry, is corrupt, or the sink stopped.
    static bool extractSingleFile(const std::string& path, const Sink& sink, std::string& error);
    static bool extractSingle(std::string_view bytes, const Sink& sink, std::string& error);
    // The single entry as bytes; nothing when extracting fails (logged with `what`) or the
    // entry is larger than `maxBytes`.
    static std::optional<std::string> unpackBytes(std::string_view bytes, const std::string& what,
                                                  size_t maxBytes);

    // Writes an archive at `path` holding `bytes` as the entry `entryName`, deflated.
    static bool writeSingle(const std::string& path, const std::string& entryName,
                            std::string_view bytes);
};

}  // namespace acre
