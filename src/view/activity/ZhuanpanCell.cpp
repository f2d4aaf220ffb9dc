/*
 * Fills one wheel cell with the picture, name and amount of the turntable row whose key arrives in
 * the view arguments.
 */
#include "view/activity/ZhuanpanCell.h"

#include <fmt/format.h>

#include "model/profile/Profile.h"
#include "model/profile/ProfileGame.h"
#include "ui/GLoader.h"
#include "ui/GTextField.h"
#include "view/common/RedEnvelopeText.h"

namespace acre {
namespace {

constexpr int64_t kRedEnvelopes = 3;

// Red envelopes count in tenths of a yuan: 1 reads "0.1元".
std::string amountText(int64_t kind, int64_t level) {
    // Kind 2 with level 5 reads "x5"; kind 3 is formatted as yuan instead.
    if (kind != kRedEnvelopes) return fmt::format("x{}", level);
    return redEnvelopesInYuan(level);
}

}  // namespace

void ZhuanpanCell::updateView(const ViewArgs& args) {
    const int64_t* key = args.get<int64_t>();
    // Without a key the cell keeps its previous key and contents.
    if (!key) return;
    key_ = *key;
    ProfileGame& game = Profile::Game();
    const nlohmann::json* row = game.GetSomeoneDataByTurntableKey(key_);
    // A key with no row blanks picture, name and amount, so nothing from an earlier key stays
    // visible.
    if (auto* picture = getChild<GLoader>("n1"))
        picture->setURL(row ? game.GetSomeonePictureByTurntableKey(key_) : "");
    if (auto* name = getChild<GTextField>("n2"))
        name->setText(row ? row->value("Rewardname", "") : "");
    if (auto* amount = getChild<GTextField>("n3"))
        amount->setText(row ? amountText(ProfileGame::readInt(*row, "TypeNum"),
                                         ProfileGame::readInt(*row, "Level"))
                            : "");
}

}  // namespace acre
