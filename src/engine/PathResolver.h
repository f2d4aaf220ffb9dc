// How the engine turns a resource name ("Sound/beijing.mp3", "image/a.png") into a file path.
// The app installs one backed by the file system's search paths.
#pragma once

#include <functional>
#include <string>

namespace acre {

// Name to file path; empty when there is no such file.
using PathResolver = std::function<std::string(const std::string& name)>;

// The name itself when it is an existing file.
PathResolver plainFileResolver();

}  // namespace acre
