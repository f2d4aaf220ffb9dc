// The sound settings profile (key "Sound"). Its settings arrive with the sound work; until
// then it is a profile the registry can hand out.
#pragma once

#include "model/profile/ProfileBase.h"

namespace acre {

class ProfileSound final : public ProfileBase {};

}  // namespace acre
