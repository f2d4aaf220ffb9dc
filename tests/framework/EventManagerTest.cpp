/*
 * Checks the rules of the signal bus: who hears an emit, in which order, and what happens when
 * subscriptions change while an emit is under way. The newest listener runs first. Unsubscribing
 * marks an entry as deleted, and the entry goes to a pool for reuse in the course of an emit, not
 * at the moment of the call. Listeners append a name to the fixture's calls, so one comparison
 * shows who ran and in what order. The bus is a service shared by the process, so the fixture
 * resets it before and after each of its tests.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "framework/manager/EventManager.h"
#include "platform/Log.h"
#include "platform/Service.h"

namespace acre {
namespace {

using nlohmann::json;

constexpr int kSignal = 60100;
constexpr int kOther = 60101;
constexpr int kThird = 60102;

// A free function has no object through which to reach the running test, so the fixture publishes
// its calls vector here for as long as a test runs.
std::vector<std::string>* gCalls = nullptr;
void freeListener(const json&) {
    gCalls->push_back("free");
}

class EventManagerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Service<EventManager>::reset();
        gCalls = &calls;
    }
    void TearDown() override {
        // The recorders on the bus capture the fixture, which is destroyed right after this, so
        // the bus is reset first.
        Service<EventManager>::reset();
        gCalls = nullptr;
    }
    EventManager& bus() { return EventManager::get(); }
    // Makes a listener that logs a name. The key is its identity for the duplicate rule and for
    // removal, whatever the name says; the tests pass addresses of local ints merely because they
    // differ from each other.
    Slot recorder(const std::string& name, const void* key) {
        return Slot::keyed(key, [this, name](const json&) { calls.push_back(name); });
    }
    std::vector<std::string> calls;
};

// A view-like owner subscribing one of its methods.
struct Owner {
    std::string name;
    std::vector<std::string>* calls;
    json last;
    void onSignal(const json& data) {
        calls->push_back(name);
        last = data;
    }
    void onOther(const json&) { calls->push_back(name + ".other"); }
};

TEST_F(EventManagerTest, NewestSubscriberRunsFirstAndReceivesTheData) {
    Owner a{"A", &calls, {}}, b{"B", &calls, {}};
    bus().addSlot2Signal(kSignal, &Owner::onSignal, &a);
    bus().addSlot2Signal(kSignal, &Owner::onSignal, &b);
    bus().addSlot2Signal(kSignal, freeListener);
    bus().emit(kSignal, json{{"placeId", 80003}});
    EXPECT_EQ(calls, (std::vector<std::string>{"free", "B", "A"}));
    EXPECT_EQ(a.last["placeId"], 80003);
    EXPECT_EQ(b.last["placeId"], 80003);
}

TEST_F(EventManagerTest, DuplicateRuleComparesListenerAndOwner) {
    Owner a{"A", &calls, {}}, b{"B", &calls, {}};
    bus().addSlot2Signal(kSignal, &Owner::onSignal, &a);
    bus().addSlot2Signal(kSignal, &Owner::onSignal, &a);  // same pair: ignored
    bus().addSlot2Signal(kSignal, &Owner::onSignal, &b);  // same method, other owner
    bus().addSlot2Signal(kSignal, &Owner::onOther, &a);   // other method, same owner
    bus().addSlot2Signal(kSignal, freeListener);
    bus().addSlot2Signal(kSignal, freeListener);  // two absent owners are the same owner
    int key = 0;
    bus().addSlot2Signal(kSignal, recorder("k1", &key));
    bus().addSlot2Signal(kSignal, recorder("k2", &key));  // same key: the same listener
    bus().emit(kSignal);
    // Eight subscriptions with three refused leave five, run from the newest back to the oldest.
    // Seeing k1 and not k2 shows that a duplicate leaves the earlier listener in place instead of
    // replacing it.
    EXPECT_EQ(calls, (std::vector<std::string>{"k1", "free", "A.other", "B", "A"}));
    EXPECT_EQ(bus().listenerCount(kSignal), 5);
}

TEST_F(EventManagerTest, EntriesAddedDuringAnEmitWaitForTheNextOne) {
    int keyLate = 0, keyFirst = 0;
    bool added = false;
    bus().addSlot2Signal(kSignal, Slot::keyed(&keyFirst, [&](const json&) {
                             calls.push_back("first");
                             if (!added) {
                                 added = true;
                                 bus().addSlot2Signal(kSignal, recorder("late", &keyLate));
                             }
                         }));
    bus().emit(kSignal);
    EXPECT_EQ(calls, (std::vector<std::string>{"first"}));
    calls.clear();
    bus().emit(kSignal);
    // The late entry is the newer one, so from the second emit on it runs ahead of the listener
    // that added it.
    EXPECT_EQ(calls, (std::vector<std::string>{"late", "first"}));
}

TEST_F(EventManagerTest, UnsubscribedDuringAnEmitIsSkippedWhenNotYetReached) {
    int keyA = 0, keyB = 0;
    Slot a = recorder("A", &keyA);
    bus().addSlot2Signal(kSignal, a);
    // B runs first (newest) and unsubscribes A, which has not been reached yet.
    bus().addSlot2Signal(kSignal, Slot::keyed(&keyB, [&](const json&) {
                             calls.push_back("B");
                             bus().removeSlotFromSignal(kSignal, a);
                         }));
    bus().emit(kSignal);
    EXPECT_EQ(calls, (std::vector<std::string>{"B"}));
    // The entry still counted is B; A is gone although it was removed in the middle of the walk.
    EXPECT_EQ(bus().listenerCount(kSignal), 1);
}

TEST_F(EventManagerTest, ListenerThatUnsubscribesItselfLeavesAtTheNextEmit) {
    int key = 0;
    // Declared before it is assigned because the lambda passes it to the bus. It is captured by
    // reference, so it has to outlive both emits.
    Slot self;
    self = Slot::keyed(&key, [&](const json&) {
        calls.push_back("self");
        bus().removeSlotFromSignal(kSignal, self);
    });
    bus().addSlot2Signal(kSignal, self);
    bus().emit(kSignal);
    EXPECT_EQ(bus().pooledCount(), 0);  // still in the list, marked deleted
    // This walk calls nobody: it meets the marked entry and hands it to the pool, which takes the
    // pooled count from 0 to 1.
    bus().emit(kSignal);
    EXPECT_EQ(calls, (std::vector<std::string>{"self"}));
    EXPECT_EQ(bus().pooledCount(), 1);
}

TEST_F(EventManagerTest, RemoveSlotMarksOnlyTheNewestMatchingPair) {
    Owner a{"A", &calls, {}}, b{"B", &calls, {}};
    bus().addSlot2Signal(kSignal, &Owner::onSignal, &a);
    bus().addSlot2Signal(kSignal, &Owner::onSignal, &b);
    // Both subscriptions use the same method, so the owner decides which entry goes: B is marked
    // and A stays.
    bus().removeSlotFromSignal(kSignal, &Owner::onSignal, &b);
    bus().removeSlotFromSignal(kSignal, &Owner::onOther, &a);  // never subscribed: no effect
    bus().removeSlotFromSignal(kOther, &Owner::onSignal, &a);  // other id: no effect
    bus().emit(kSignal);
    EXPECT_EQ(calls, (std::vector<std::string>{"A"}));
}

TEST_F(EventManagerTest, RemoveAllSlotStopsEveryIdOfThatOwnerOnly) {
    Owner a{"A", &calls, {}}, b{"B", &calls, {}};
    // One owner under three ids. removeAllSlot is given no id, so it has to find each of them from
    // the owner alone.
    for (int id : {kSignal, kOther, kThird}) bus().addSlot2Signal(id, &Owner::onSignal, &a);
    bus().addSlot2Signal(kOther, &Owner::onSignal, &b);
    bus().removeAllSlot(&a);
    for (int id : {kSignal, kOther, kThird}) bus().emit(id);
    EXPECT_EQ(calls, (std::vector<std::string>{"B"}));
    // A second call, an unknown owner and no owner at all do nothing.
    bus().removeAllSlot(&a);
    // Just an address that has not been used as an owner.
    bus().removeAllSlot(&calls);
    bus().removeAllSlot(nullptr);
    calls.clear();
    bus().emit(kOther);
    EXPECT_EQ(calls, (std::vector<std::string>{"B"}));
}

TEST_F(EventManagerTest, ViewThatLeavesAndReentersBetweenEmitsKeepsItsSubscription) {
    Owner a{"A", &calls, {}};
    bus().addSlot2Signal(kSignal, &Owner::onSignal, &a);
    bus().removeAllSlot(&a);                              // leaves the stage
    // The old entry for this pair is marked but still waiting for an emit to clear it. If it
    // counted as a duplicate, the new subscription would be refused and the view would hear
    // nothing after its return.
    bus().addSlot2Signal(kSignal, &Owner::onSignal, &a);  // and comes back before any emit
    bus().emit(kSignal);
    // The first emit meets the marked entry beside the new one. The second shows that clearing the
    // old entry did not take the new one along, and that A is called once per emit.
    bus().emit(kSignal);
    EXPECT_EQ(calls, (std::vector<std::string>{"A", "A"}));
    bus().removeAllSlot(&a);  // the owner's list was rebuilt by the new subscription
    bus().emit(kSignal);
    EXPECT_EQ(calls.size(), 2u);
}

TEST_F(EventManagerTest, NestedEmitOfTheSameIdDoesNotDisturbTheOuterWalk) {
    int keyA = 0, keyB = 0, keyC = 0;
    Slot a = recorder("A", &keyA);
    bus().addSlot2Signal(kSignal, a);
    bus().addSlot2Signal(kSignal, recorder("B", &keyB));
    int depth = 0;
    bus().addSlot2Signal(kSignal, Slot::keyed(&keyC, [&](const json&) {
                             calls.push_back("C");
                             // Just the first run of C unsubscribes A and emits again. Without
                             // this test of the depth, C would call itself without end.
                             if (depth++ == 0) {
                                 bus().removeSlotFromSignal(kSignal, a);
                                 bus().emit(kSignal);
                             }
                         }));
    bus().emit(kSignal);
    // Outer: C (nested: C B), then B; A was unsubscribed before either walk reached it.
    EXPECT_EQ(calls, (std::vector<std::string>{"C", "C", "B", "B"}));
    // B and C are left; the entry of A is no longer counted once the outer walk is over.
    EXPECT_EQ(bus().listenerCount(kSignal), 2);
}

TEST_F(EventManagerTest, FailingListenerIsLoggedAndTheOthersStillRun) {
    int keyGone = 0, keyA = 0, keyBad = 0;
    Slot removed = recorder("gone", &keyGone);
    bus().addSlot2Signal(kSignal, removed);
    bus().addSlot2Signal(kSignal, recorder("A", &keyA));
    // The newest entry, so it fails before A has had its turn: A in the result means the walk went
    // on past the exception.
    bus().addSlot2Signal(kSignal, Slot::keyed(&keyBad, [](const json& data) {
                             (void)data.at("missing");  // throws: no such field
                         }));
    // This is the oldest entry, at the far end of the walk behind the failing listener, so finding
    // it in the pool afterwards shows that the walk reached the end.
    bus().removeSlotFromSignal(kSignal, removed);
    LogCapture log;
    bus().emit(kSignal, json::object());
    EXPECT_EQ(calls, (std::vector<std::string>{"A"}));
    EXPECT_TRUE(log.contains("a listener failed"));
    // The emit finished its bookkeeping: the removed entry went back to the pool.
    EXPECT_EQ(bus().pooledCount(), 1);
}

// A typed signal goes through the same list, in the same order, with the same owner and
// duplicate rules; a listener of the other kind of data is skipped and logged.
struct Moved {
    int placeId = 0;
    float x = 0;
};
struct TypedOwner {
    std::vector<std::string>* calls;
    Moved last;
    void onMoved(const Moved& data) {
        calls->push_back("method");
        last = data;
    }
};

TEST_F(EventManagerTest, TypedValuesReachTheListenersOfTheirTypeOnly) {
    TypedOwner owner{&calls, {}};
    int keyTyped = 0, keyJson = 0, keyOther = 0;
    bus().addSlot2Signal(kSignal, &TypedOwner::onMoved, &owner);
    bus().addSlot2Signal(kSignal, &TypedOwner::onMoved, &owner);  // a duplicate
    bus().addSlot2Signal(kSignal, recorder("json", &keyJson));
    bus().addSlot2Signal(
        kSignal, Slot::keyedTyped<int>(&keyOther, [this](const int&) { calls.push_back("int"); }));
    bus().addSlot2Signal(kSignal, Slot::keyedTyped<Moved>(&keyTyped, [this](const Moved& m) {
                             calls.push_back("keyed " + std::to_string(m.placeId));
                         }));
    // Five subscriptions, of which the repeated method is refused.
    EXPECT_EQ(bus().listenerCount(kSignal), 4);
    LogCapture log;
    bus().emitTyped(kSignal, Moved{80003, 1.5f});
    // From the newest back: the keyed Moved listener runs, the int and the JSON listeners are
    // skipped with a log line each, and the method runs last.
    EXPECT_EQ(calls, (std::vector<std::string>{"keyed 80003", "method"}));
    EXPECT_EQ(owner.last.x, 1.5f);
    // The int and the JSON listener.
    EXPECT_EQ(std::count_if(log.lines().begin(), log.lines().end(),
                            [](const std::string& line) {
                                return line.find("takes another kind of data") != std::string::npos;
                            }),
              2);

    calls.clear();
    bus().emit(kSignal, json::object());  // JSON reaches only the JSON listener
    EXPECT_EQ(calls, (std::vector<std::string>{"json"}));

    calls.clear();
    bus().removeSlotFromSignal(kSignal, &TypedOwner::onMoved, &owner);
    bus().emitTyped(kSignal, Moved{});
    // A default Moved has the placeId 0, and the method is no longer there to follow the keyed
    // listener.
    EXPECT_EQ(calls, (std::vector<std::string>{"keyed 0"}));
}

TEST_F(EventManagerTest, IgnoredInputsDoNothing) {
    bus().emit(kSignal);                    // nobody subscribed
    bus().emit(std::nullopt);               // a name its group does not define
    bus().addSlot2Signal(kSignal, Slot());  // empty listener
    bus().addSlot2Signal(std::nullopt, freeListener);
    // Neither the empty listener nor the one without an id was stored.
    EXPECT_EQ(bus().listenerCount(kSignal), 0);
    bus().emit(kSignal);
    EXPECT_TRUE(calls.empty());
}

TEST_F(EventManagerTest, EntriesArePooledAndReusedNewestFirst) {
    Owner owners[3] = {{"0", &calls, {}}, {"1", &calls, {}}, {"2", &calls, {}}};
    for (int round = 0; round < 50; ++round) {
        for (auto& o : owners) bus().addSlot2Signal(kSignal, &Owner::onSignal, &o);
        for (auto& o : owners) bus().removeAllSlot(&o);
        // Calls nobody, since all three entries are marked, but it is the step that returns them
        // to the pool.
        bus().emit(kSignal);
        // From the second round on the three entries come out of the pool. If each subscription
        // made a fresh one, the count would climb by three a round, to 150 after fifty.
        ASSERT_EQ(bus().pooledCount(), 3);  // never more entries than live at one time
    }
    EXPECT_EQ(bus().listenerCount(kSignal), 0);
}

TEST(EventManagerIndex, GlobalCounterHandsOutIncreasingIds) {
    const int first = EventManager::getNextIndex();
    // Later ids are compared with this first one and not with fixed numbers, because other code in
    // the process may have drawn from the counter before.
    EXPECT_GT(first, 60000);
    EXPECT_EQ(EventManager::getNextIndex(), first + 1);
    Service<EventManager>::reset();  // the counter belongs to the process, not to a bus
    EXPECT_EQ(EventManager::getNextIndex(), first + 2);
}

}  // namespace
}  // namespace acre
