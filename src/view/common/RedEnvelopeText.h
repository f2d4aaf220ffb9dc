// How a red-envelope amount reads: balances, rewards and order payouts are counted in tenths
// and shown in yuan, in the shortest decimal form (5 -> "0.5", 10 -> "1", 123 -> "12.3").
#pragma once

#include <cstdint>
#include <string>

namespace acre {

// The amount of `tenths` in yuan, without the unit.
std::string formatRedEnvelopes(int64_t tenths);
// The same with its unit: 5 -> "0.5元".
std::string redEnvelopesInYuan(int64_t tenths);

}  // namespace acre
