/*
 * Fills the harvest badge and starts its transition, passing the owner's callFunc to play. The
 * generic updateView unpacks the arguments and does nothing when they hold another type.
 */
#include "view/main/Shouhuo.h"

#include "model/profile/Profile.h"
#include "model/profile/ProfileGame.h"
#include "ui/GLoader.h"
#include "ui/GTextField.h"
#include "ui/Transition.h"

namespace acre {

void Shouhuo::updateView(const ViewArgs& args) {
    if (const auto* badge = args.get<Args>()) updateView(*badge);
}

void Shouhuo::updateView(const Args& args) {
    ProfileGame& game = Profile::Game();
    // The picture goes by placeId and the coins below by plantId, so the caller must take both
    // from the same plot.
    if (auto* picture = getChild<GLoader>("n4"))
        picture->setURL(game.GetPlantSeedPicture(args.placeId));
    if (auto* fruit = getChild<GTextField>("n8")) fruit->setText("1");
    if (auto* coins = getChild<GTextField>("n9"))
        coins->setText(std::to_string(game.GetHarvestNum(args.plantId)));
    if (Transition* t0 = getTransition("t0")) t0->play(args.callFunc);
}

}  // namespace acre
