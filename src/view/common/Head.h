// The player's avatar. It asks for the picture at the record's avatar address through the game
// profile's GET, keeps what comes back as "aaa.png" in the writable folder and shows it in n1.
// Anything that is no picture, larger than kMaxBytes, or of more pixels than PictureFile takes
// is refused before it is decoded: the avatar then stays as it was (the default one until a
// picture has come), as it does when nothing comes back.
#pragma once

#include <cstddef>
#include <string>

#include "view/common/auto/HeadBase.h"

namespace acre {

class Head : public HeadBase {
  public:
    static constexpr const char* kFileName = "aaa.png";
    static constexpr size_t kMaxBytes = size_t{2} * 1024 * 1024;

    void updateView(const ViewArgs& args) override;

  private:
    void onPicture(const std::string& url, const std::string& body);
};

}  // namespace acre
