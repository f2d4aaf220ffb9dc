/*
 * Unpacks and writes one-entry zip archives through minizip. Both readers, from a path and from
 * memory, only differ in how they open the archive; extractFrom then does the checking, the
 * streaming into the sink and the closing. For memory, a small set of callbacks plays the part of
 * a file over a MemorySource. unpackBytes adds a sink that collects the bytes under a size cap.
 */
#include "platform/ZipArchive.h"

#include <minizip/unzip.h>
#include <minizip/zip.h>

#include <algorithm>
#include <cstring>
#include <ctime>
#include <vector>

#include "platform/Log.h"

namespace acre {
namespace {

// minizip reads through these so an archive already in memory needs no temporary file.
struct MemorySource {
    std::string_view bytes;
    // Stays within 0..bytes.size(): memSeek refuses to go past the end and memRead advances only
    // by what it copied.
    uint64_t pos = 0;
};

// The opaque pointer is the MemorySource itself and comes back as the `stream` of the other
// callbacks; the file name is ignored.
voidpf memOpen(voidpf opaque, const void*, int) {
    return opaque;
}

uLong memRead(voidpf, voidpf stream, void* buf, uLong size) {
    auto* src = static_cast<MemorySource*>(stream);
    // Near the end a read is cut short: with 10 bytes, pos 8 and size 4, it copies 2 and returns
    // 2.
    uint64_t left = src->pos < src->bytes.size() ? src->bytes.size() - src->pos : 0;
    uLong n = static_cast<uLong>(std::min<uint64_t>(size, left));
    std::memcpy(buf, src->bytes.data() + src->pos, n);
    src->pos += n;
    return n;
}

// Taking 0 bytes makes any write count as failed; the source is read-only.
uLong memWrite(voidpf, voidpf, const void*, uLong) {
    return 0;
}

ZPOS64_T memTell(voidpf, voidpf stream) {
    return static_cast<MemorySource*>(stream)->pos;
}

long memSeek(voidpf, voidpf stream, ZPOS64_T offset, int origin) {
    auto* src = static_cast<MemorySource*>(stream);
    uint64_t base = origin == ZLIB_FILEFUNC_SEEK_SET   ? 0
                    : origin == ZLIB_FILEFUNC_SEEK_CUR ? src->pos
                                                       : src->bytes.size();
    uint64_t target = base + offset;
    // A target equal to the size is allowed, since minizip seeks to the end to learn the archive's
    // length.
    if (target > src->bytes.size()) return -1;
    src->pos = target;
    return 0;
}

int memClose(voidpf, voidpf) {
    return 0;
}
int memError(voidpf, voidpf) {
    return 0;
}

// Takes over `zip` and closes it on every path once it was opened. The sink gets data before the
// checksum is known, so after a false result the caller must discard what the sink has collected.
bool extractFrom(unzFile zip, const ZipArchive::Sink& sink, std::string& error) {
    if (!zip) {
        error = "not a zip archive";
        return false;
    }
    bool ok = false;
    unz_global_info64 info{};
    if (unzGetGlobalInfo64(zip, &info) != UNZ_OK) {
        error = "unreadable zip directory";
    } else if (info.number_entry != 1) {
        error = fmt::format("zip holds {} entries, expected 1", info.number_entry);
    } else if (unzGoToFirstFile(zip) != UNZ_OK || unzOpenCurrentFile(zip) != UNZ_OK) {
        error = "cannot open the zip entry";
    } else {
        std::vector<char> buffer(1 << 16);
        int n;
        ok = true;
        while ((n = unzReadCurrentFile(zip, buffer.data(), static_cast<unsigned>(buffer.size()))) >
               0) {
            if (!sink(buffer.data(), static_cast<size_t>(n))) {
                error = "unpacking stopped";
                ok = false;
                break;
            }
        }
        // Zero is the normal end and a negative n is minizip's error code. Testing `ok` first
        // keeps the message of a stopped sink.
        if (ok && n < 0) {
            error = fmt::format("corrupt zip entry (error {})", n);
            ok = false;
        }
        // Also checks the entry's CRC once everything was read.
        if (unzCloseCurrentFile(zip) != UNZ_OK && ok) {
            error = "zip entry fails its checksum";
            ok = false;
        }
    }
    unzClose(zip);
    return ok;
}

}  // namespace

bool ZipArchive::extractSingleFile(const std::string& path, const Sink& sink, std::string& error) {
    return extractFrom(unzOpen64(path.c_str()), sink, error);
}

bool ZipArchive::extractSingle(std::string_view bytes, const Sink& sink, std::string& error) {
    // `source` and `funcs` may live on the stack because extractFrom closes the archive before it
    // returns.
    MemorySource source{bytes};
    zlib_filefunc64_def funcs{};
    funcs.zopen64_file = memOpen;
    funcs.zread_file = memRead;
    funcs.zwrite_file = memWrite;
    funcs.ztell64_file = memTell;
    funcs.zseek64_file = memSeek;
    funcs.zclose_file = memClose;
    funcs.zerror_file = memError;
    funcs.opaque = &source;
    return extractFrom(unzOpen2_64("memory", &funcs), sink, error);
}

std::optional<std::string> ZipArchive::unpackBytes(std::string_view bytes, const std::string& what,
                                                   size_t maxBytes) {
    std::string out;
    std::string error;
    bool ok = extractSingle(
        bytes,
        [&](const char* data, size_t size) {
            // Checked before appending, so a small archive that unpacks to something huge cannot
            // grow `out` past the cap; exactly maxBytes still passes.
            if (out.size() + size > maxBytes) return false;
            out.append(data, size);
            return true;
        },
        error);
    if (!ok) {
        Log::error("cannot unpack {}: {}", what, error);
        return std::nullopt;
    }
    return out;
}

bool ZipArchive::writeSingle(const std::string& path, const std::string& entryName,
                             std::string_view bytes) {
    zipFile zip = zipOpen64(path.c_str(), APPEND_STATUS_CREATE);
    if (!zip) return false;
    zip_fileinfo info{};
    bool ok =
        zipOpenNewFileInZip64(zip, entryName.c_str(), &info, nullptr, 0, nullptr, 0, nullptr,
                              Z_DEFLATED, Z_BEST_COMPRESSION,
                              bytes.size() >= 0xffffffffu) == ZIP_OK &&
        zipWriteInFileInZip(zip, bytes.data(), static_cast<unsigned>(bytes.size())) == ZIP_OK &&
        zipCloseFileInZip(zip) == ZIP_OK;
    // zipClose stands first so that it also runs after a failed step; with `ok` first, the &&
    // would skip it and leave the archive open.
    return zipClose(zip, nullptr) == ZIP_OK && ok;
}

}  // namespace acre
