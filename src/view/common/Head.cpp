#include "view/common/Head.h"

#include <SDL_image.h>

#include <filesystem>

#include "model/profile/Profile.h"
#include "model/profile/ProfileGame.h"
#include "platform/FileSystem.h"
#include "platform/Log.h"
#include "platform/Service.h"
#include "ui/GLoader.h"

namespace acre {
namespace {

// True when SDL_image can decode `bytes` as a picture.
bool decodesAsPicture(const std::string& bytes) {
    SDL_RWops* in = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    if (!in) return false;
    SDL_Surface* picture = IMG_Load_RW(in, 1);
    if (!picture) return false;
    SDL_FreeSurface(picture);
    return true;
}

}  // namespace

void Head::updateView(const ViewArgs&) {
    ProfileGame& game = Profile::Game();
    const std::string url = game.GetHeadUrl();
    // The answer comes later; the avatar may be gone by then.
    game.httpGet(url, [self = weak(), url](std::optional<std::string> body) {
        auto* head = static_cast<Head*>(self.get());
        if (!head) return;
        if (!body) {
            Log::warn("avatar {}: nothing came back; the avatar stays", url);
            return;
        }
        head->onPicture(url, *body);
    });
}

void Head::onPicture(const std::string& url, const std::string& body) {
    if (body.size() > kMaxBytes) {
        Log::error("avatar {}: {} bytes is more than the {} accepted; the avatar stays", url,
                   body.size(), kMaxBytes);
        return;
    }
    if (!decodesAsPicture(body)) {
        Log::error("avatar {}: the answer is no picture ({}); the avatar stays", url,
                   IMG_GetError());
        return;
    }
    FileSystem& fs = Service<FileSystem>::get();
    const std::string path = (std::filesystem::path(fs.getWritablePath()) / kFileName).string();
    if (!fs.writeFileAtomic(path, body)) return;  // logged; the avatar stays
    child<GLoader>("n1").setURL(path);
}

}  // namespace acre
