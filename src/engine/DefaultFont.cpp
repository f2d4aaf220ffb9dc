// The desktop finds the game's font through fontconfig.
#include <fontconfig/fontconfig.h>

#include "engine/TextCache.h"
#include "platform/Log.h"

namespace acre {

// Asks fontconfig for the installed file closest to the wanted family and returns its path, or an
// empty string when the configuration cannot be loaded or the match names no file.
std::string TextCache::findDefaultFont() {
    std::string file;
    FcConfig* config = FcInitLoadConfigAndFonts();
    if (!config) return file;
    FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>("WenQuanYi Micro Hei"));
    FcConfigSubstitute(config, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(config, pattern, &result);
    FcChar8* path = nullptr;
    FcChar8* family = nullptr;
    if (match && FcPatternGetString(match, FC_FILE, 0, &path) == FcResultMatch) {
        // The string belongs to the match, so it is copied before the match is destroyed.
        file = reinterpret_cast<const char*>(path);
        // Fontconfig offers a nearest font instead of failing, so only the family name shows a
        // substitution.
        if (FcPatternGetString(match, FC_FAMILY, 0, &family) == FcResultMatch &&
            std::string(reinterpret_cast<const char*>(family)).find("WenQuanYi") ==
                std::string::npos) {
            Log::warn("text: WenQuanYi Micro Hei is not installed; using {} ({})",
                      reinterpret_cast<const char*>(family), file);
        }
    }
    if (match) FcPatternDestroy(match);
    FcPatternDestroy(pattern);
    FcConfigDestroy(config);
    return file;
}

}  // namespace acre
