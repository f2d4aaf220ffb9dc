#include "view/common/Head.h"

#include <filesystem>

#include "engine/PictureFile.h"
#include "model/profile/Profile.h"
#include "model/profile/ProfileGame.h"
#include "platform/FileSystem.h"
#include "platform/Log.h"
#include "platform/Service.h"
#include "ui/GLoader.h"

namespace acre {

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
    // Decoded here, within the picture bound, so that what is kept always draws.
    std::string why;
    if (!PictureFile::decode(body, why)) {
        Log::error("avatar {}: the answer {}; the avatar stays", url, why);
        return;
    }
    FileSystem& fs = Service<FileSystem>::get();
    const std::string path = (std::filesystem::path(fs.getWritablePath()) / kFileName).string();
    if (!fs.writeFileAtomic(path, body)) return;  // logged; the avatar stays
    child<GLoader>("n1").setURL(path);
}

}  // namespace acre
