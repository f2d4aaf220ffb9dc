// The browser build carries its font among the page's files: a subset of WenQuanYi Micro Hei
// with the characters of the game's texts, made at build time, found on the search paths.
#include "engine/TextCache.h"
#include "platform/FileSystem.h"
#include "platform/Service.h"

namespace acre {

std::string TextCache::findDefaultFont() {
    return Service<FileSystem>::get().fullPathForFilename("font/acre-zh.ttf");
}

}  // namespace acre
