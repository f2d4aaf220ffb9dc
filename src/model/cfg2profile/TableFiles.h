// Where the table files are found: an ordered list of resource folders, each holding
// "config/". The first folder that has a file wins, as for every other resource.
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace acre {

class TableFiles {
  public:
    explicit TableFiles(std::vector<std::filesystem::path> searchPaths);
    // The folder "res" below the working folder.
    static std::unique_ptr<TableFiles> makeDefault();

    // Full path of the file `relative` (e.g. "config/Farm_Plant.bin") in the first search
    // folder that has it, or "" when none has.
    std::string findFile(const std::string& relative) const;
    // True when some search folder has the folder `relative`.
    bool hasFolder(const std::string& relative) const;

  private:
    std::vector<std::filesystem::path> searchPaths_;
};

}  // namespace acre
