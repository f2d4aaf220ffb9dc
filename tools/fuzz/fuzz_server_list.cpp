// Fuzzes the remote configuration step: the server list as the host serves it (part 1) is
// fetched, decoded and merged into the configuration record, with the host environment's text
// overrides (part 2, a JSON table) applied over the launcher texts, and the step decides against
// the local resource version (part 3; "0.0.0.0" when empty). Whatever the input, the step ends
// in exactly one of the retry alert, the upgrade prompt, the resource check and the hand-over.
#include <memory>

#include <nlohmann/json.hpp>

#include "FuzzSupport.h"
#include "app/LauncherTexts.h"
#include "app/RemoteConfig.h"
#include "framework/GameConfig.h"
#include "platform/HttpClient.h"
#include "platform/Log.h"
#include "platform/Service.h"

using namespace acre;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Log::setStderr(false);
    auto input = fuzz::parts(data, size, 3);
    const std::filesystem::path& scratch = fuzz::freshScratch();
    fuzz::writeFile(scratch / "arealist_com.acre.farm_0.1.0.xml", input[0]);

    resetGameConfig();
    gameConfig()["HOSTS"] = nlohmann::json::array({"file://" + scratch.string()});
    LauncherTexts::reset();
    nlohmann::json localType = nlohmann::json::parse(input[1], nullptr, false);
    if (!localType.is_discarded()) LauncherTexts::setLocalType(std::move(localType));

    int outcomes = 0;
    LauncherHooks hooks;
    hooks.appIdentity = [] { return AppIdentity{"com.acre.farm", "0.1.0"}; };
    hooks.alert = [&](const std::string&, const std::string&, const std::vector<std::string>&,
                      std::function<void(int)>) { ++outcomes; };
    hooks.startGame = [&] { ++outcomes; };
    auto step =
        RemoteConfig::create(hooks, input[2].empty() ? "0.0.0.0" : input[2], [&] { ++outcomes; });
    step->run();
    HttpClient& http = Service<HttpClient>::get();
    while (http.pending() > 0) http.pump(0.01);
    if (outcomes != 1) fuzz::fail("the step ended in " + std::to_string(outcomes) + " outcomes");
    return 0;
}
