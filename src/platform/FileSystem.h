// The game's view of the disk: the writable folder (saves, downloads, logs), the ordered
// search paths through which resource names are resolved (first hit wins), and whole-file
// reads and atomic whole-file writes. Reached through Service<FileSystem>; tests install one
// whose writable folder is a temporary folder.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace acre {

class FileSystem {
  public:
    // Writable folder from the environment: ACRE_DATA_DIR, else $XDG_DATA_HOME/acre, else
    // ~/.local/share/acre.
    FileSystem();
    explicit FileSystem(std::string writablePath);
    static std::unique_ptr<FileSystem> makeDefault();

    // The writable folder, always ending in '/', created (with its parents) on first use.
    std::string getWritablePath();
    // Overrides the environment (the command line's data folder option). Call it before the
    // first service that opens files in the writable folder (preferences, log file).
    void setWritablePath(std::string path);

    void setSearchPaths(std::vector<std::string> paths);
    void addSearchPath(const std::string& path, bool front = false);
    const std::vector<std::string>& getSearchPaths() const { return searchPaths_; }
    // The first existing "<search path>/<name>", or `name` itself when it is absolute or
    // exists as given; empty when found nowhere.
    std::string fullPathForFilename(const std::string& name) const;

    bool isFileExist(const std::string& name) const;  // resolved through the search paths
    bool isDirectoryExist(const std::string& path) const;
    // Creates `path` and every missing parent; true when the folder exists afterwards.
    bool createDirectory(const std::string& path);

    // The whole file, resolved through the search paths; nullopt (logged) when it cannot be read.
    std::optional<std::string> getContents(const std::string& name) const;
    // Writes `data` to a temporary file beside `path`, flushes it to disk and renames it over
    // `path`, so readers see the old or the new contents, never a part. Missing parent folders
    // are created. False (logged) on failure; the old file is then untouched.
    bool writeFileAtomic(const std::string& path, const std::string& data);

  private:
    static std::string withSlash(std::string path);
    std::string writablePath_;
    bool writableReady_ = false;
    std::vector<std::string> searchPaths_;
};

}  // namespace acre
