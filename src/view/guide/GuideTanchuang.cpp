#include "view/guide/GuideTanchuang.h"

#include "model/cfg2profile/Cfg2Profile.h"
#include "model/cfg2profile/Lang.h"
#include "model/cfg2profile/auto/Cfg2Profile_Farm_Duty.h"
#include "model/profile/ProfileGame.h"
#include "ui/GTextField.h"
#include "view/common/RedEnvelopeText.h"

namespace acre {

// The order pays its table reward as it stands (tenths), so the popup names exactly that.
void GuideTanchuang::updateView(const ViewArgs&) {
    const int64_t reward =
        cfgTable<Cfg2Profile_Farm_Duty>().getRewards(ProfileGame::kTutorialDutyId);
    child<GTextField>("n13").setText(
        lang().formatString("GUIDE_ORDER_REWARD", formatRedEnvelopes(reward)));
}

}  // namespace acre
