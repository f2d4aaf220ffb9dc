/*
 * Formats tenths with integer arithmetic alone, so no rounding enters.
 */
#include "view/common/RedEnvelopeText.h"

#include <fmt/format.h>

#include "model/cfg2profile/Lang.h"

namespace acre {

std::string formatRedEnvelopes(int64_t tenths) {
    const char* sign = tenths < 0 ? "-" : "";
    // Negating as unsigned also covers the lowest int64_t, where -tenths would overflow.
    const uint64_t amount = tenths < 0 ? 0 - static_cast<uint64_t>(tenths) : tenths;
    // Whole amounts drop the decimal: -120 gives -12, while -5 goes on to give -0.5.
    if (amount % 10 == 0) return fmt::format("{}{}", sign, amount / 10);
    return fmt::format("{}{}.{}", sign, amount / 10, amount % 10);
}

std::string redEnvelopesInYuan(int64_t tenths) {
    return lang().formatString("AMOUNT_YUAN", formatRedEnvelopes(tenths));
}

}  // namespace acre
