/*
 * Checks easing curves as plain functions of time, then plays tweens and actions on objects under
 * the fixture's root. Time moves only through frame(dt), so a test picks steps that land on a
 * known fraction of a duration and compares the property with the value worked out for that
 * moment. The tween manager is a shared service that the fixture resets around each TweenTest,
 * which is why a running count can be compared with zero.
 */
#include <cmath>

#include "UiTest.h"
#include "platform/Random.h"
#include "ui/Action.h"
#include "ui/Easing.h"
#include "ui/GGraph.h"
#include "ui/GProgressBar.h"

namespace acre::test {
namespace {

// Elastic curves written out from their closed forms, for the chosen points.
double elasticOut(double t, double amp, double period) {
    double s;
    if (amp < 1) {
        // The arcsine below needs 1 / amp to be at most 1, so a smaller amplitude is raised to 1.
        // A quarter period is then the shift that makes the curve start at 0.
        amp = 1;
        s = period / 4;
    } else {
        // The shift makes the sine equal -1 / amp at t = 0, so the curve starts at -1 + 1 = 0. For
        // amplitude 2 and period 0.3 it is 0.3 / (2 pi) * asin(0.5) = 0.025.
        s = period / (2 * M_PI) * std::asin(1 / amp);
    }
    return amp * std::pow(2, -10 * t) * std::sin((t - s) * 2 * M_PI / period) + 1;
}
double elasticIn(double t, double amp, double period) {
    // In is Out turned half a turn about the middle: the value at 0.9 is 1 minus Out at 0.1.
    return 1 - elasticOut(1 - t, amp, period);
}

TEST(EasingTest, ElasticValuesAtChosenPoints) {
    struct Case {
        EaseType type;
        float t, amplitude, period;
        double expected;
    };
    const Case cases[] = {
        // The window opening and closing curves (amplitude 0.5 counts as 1, period 0.3).
        {EaseType::ElasticOut, 0.1f, 0.5f, 0.3f, elasticOut(0.1, 1, 0.3)},
        {EaseType::ElasticOut, 0.25f, 0.5f, 0.3f, elasticOut(0.25, 1, 0.3)},
        {EaseType::ElasticOut, 0.5f, 0.5f, 0.3f, elasticOut(0.5, 1, 0.3)},
        {EaseType::ElasticIn, 0.5f, 0.5f, 0.3f, elasticIn(0.5, 1, 0.3)},
        {EaseType::ElasticIn, 0.9f, 0.5f, 0.3f, elasticIn(0.9, 1, 0.3)},
        // Amplitude above 1 shifts the phase; period 0 means 0.3.
        {EaseType::ElasticOut, 0.2f, 2.0f, 0.0f, elasticOut(0.2, 2, 0.3)},
        {EaseType::ElasticOut, 0.15f, 1.0f, 0.3f, 1.0 + std::pow(2, -1.5)},  // the first peak
    };
    for (const auto& c : cases) {
        EXPECT_NEAR(Easing::evaluate(c.type, c.t, c.amplitude, c.period), c.expected, 1e-4)
            << static_cast<int>(c.type) << " at " << c.t;
    }
    // Out overshoots above 1 early; In dips below 0 late.
    EXPECT_GT(Easing::evaluate(EaseType::ElasticOut, 0.15f, 1, 0.3f), 1.35f);
    // Mirrors the Out peak: 1 - (1 + 2^-1.5) is about -0.354, just under the bound.
    EXPECT_LT(Easing::evaluate(EaseType::ElasticIn, 0.85f, 1, 0.3f), -0.35f);
}

TEST(EasingTest, EveryCurveStartsAtZeroEndsAtOneAndKnowsItsName) {
    // Counts through Custom itself, so the end points must hold for that type as well when no
    // curve is supplied.
    for (int n = 0; n <= static_cast<int>(EaseType::Custom); ++n) {
        const EaseType e = *Easing::fromNumber(n);
        EXPECT_FLOAT_EQ(Easing::evaluate(e, 0), 0) << n;
        EXPECT_FLOAT_EQ(Easing::evaluate(e, 1), 1) << n;
    }
    EXPECT_FALSE(Easing::fromNumber(32));
    // Name lookup ignores letter case and the dot between family and direction; an unknown name
    // gives an empty result.
    EXPECT_EQ(Easing::fromName("ELASTICIN"), EaseType::ElasticIn);
    EXPECT_EQ(Easing::fromName("Quad.Out"), EaseType::QuadOut);
    EXPECT_EQ(Easing::fromName("bounceInOut"), EaseType::BounceInOut);
    EXPECT_FALSE(Easing::fromName("wobble"));
    // A few mid values that tell the families apart.
    EXPECT_NEAR(Easing::evaluate(EaseType::QuadIn, 0.5f), 0.25, 1e-6);
    // 1 - 0.5^3 = 0.875, where the In form would give 0.125.
    EXPECT_NEAR(Easing::evaluate(EaseType::CubicOut, 0.5f), 0.875, 1e-6);
    EXPECT_NEAR(Easing::evaluate(EaseType::SineInOut, 0.5f), 0.5, 1e-6);
    // Falls in the second bounce: 7.5625 * (0.5 - 1.5 / 2.75)^2 + 0.75 = 0.765625.
    EXPECT_NEAR(Easing::evaluate(EaseType::BounceOut, 0.5f), 0.765625, 1e-6);
    EXPECT_LT(Easing::evaluate(EaseType::BackIn, 0.2f), 0);
}

using TweenTest = UiTest;

TEST_F(TweenTest, TweenWaitsForItsDelayThenRunsItsCallbacksInOrder) {
    auto& g = root->addChild<GGraph>();
    g.setPosition(0, 10);
    std::vector<std::string> events;
    auto& tweens = Service<TweenManager>::get();
    tweens.to(g, TweenProp::Position, {100, 10}, 1.0)
        .setDelay(0.5)
        .setEase(EaseType::Linear)
        .onStart([&] { events.push_back("start"); })
        .onUpdate([&] {
            // back() needs a non-empty list, which holds because the start callback has pushed
            // first. The comparison folds repeated updates into one entry, so the final list
            // doesn't depend on the number of frames.
            if (events.back() != "update") events.push_back("update");
        })
        .onComplete([&] { events.push_back("complete"); });
    EXPECT_TRUE(tweens.isTweening(g, TweenProp::Position));
    EXPECT_FALSE(tweens.isTweening(g, TweenProp::Alpha));
    EXPECT_NE(tweens.getTween(g), nullptr);
    frame(0.4);
    EXPECT_TRUE(events.empty());
    // A caller may move it before it starts: the start value is read when the delay ends.
    g.setX(20);
    // One second has passed in total: 0.5 went to the delay and 0.5 to the tween, so x is halfway
    // from 20 to 100, at 60.
    frame(0.6);
    EXPECT_NEAR(g.x(), 20 + 80 * 0.5, 1e-3);
    // Runs to 1.6 seconds, past the end at 1.5, and x must stop exactly on the target.
    frame(0.6);
    EXPECT_FLOAT_EQ(g.x(), 100);
    EXPECT_EQ(events, (std::vector<std::string>{"start", "update", "complete"}));
    EXPECT_FALSE(tweens.isTweening(g));
}

TEST_F(TweenTest, KillStopsInPlaceOrJumpsToTheEnd) {
    auto& a = root->addChild<GGraph>();
    auto& b = root->addChild<GGraph>();
    auto& tweens = Service<TweenManager>::get();
    int completed = 0;
    tweens.to(a, TweenProp::Alpha, 0.f, 1.0).onComplete([&] { ++completed; });
    tweens.to(b, TweenProp::Scale, {2, 3}, 1.0).onComplete([&] { ++completed; });
    tweens.to(b, TweenProp::Rotation, 90.f, 1.0);
    frame(0.5);
    const float alphaMid = a.alpha();
    // Without the second argument, kill leaves the value where it is and skips the completion
    // callback.
    tweens.kill(a);
    // With true, the scale jumps to its target and its callback runs once, while the rotation of
    // the same object goes on.
    tweens.kill(b, true, TweenProp::Scale);
    EXPECT_EQ(completed, 1);
    EXPECT_FLOAT_EQ(b.scaleX(), 2);
    EXPECT_FLOAT_EQ(b.scaleY(), 3);
    EXPECT_TRUE(tweens.isTweening(b, TweenProp::Rotation)) << "only the kind asked for";
    frame(1);
    EXPECT_FLOAT_EQ(a.alpha(), alphaMid);
    EXPECT_FLOAT_EQ(b.rotation(), 90);
    EXPECT_EQ(completed, 1);
}

TEST_F(TweenTest, SizeProgressAndShakeTweens) {
    // A fixed seed makes the shake repeatable. It has to be installed before the shake asks for
    // random numbers.
    Service<Random>::install(std::make_unique<MtRandom>(7));
    auto& g = root->addChild<GGraph>();
    g.setPosition(50, 50);
    auto& bar = root->addChild<GProgressBar>();
    auto& tweens = Service<TweenManager>::get();
    tweens.to(g, TweenProp::Size, {200, 100}, 0.5).setEase(EaseType::Linear);
    tweens.to(bar, TweenProp::Progress, 80.f, 0.5).setEase(EaseType::Linear);
    tweens.shake(g, 10, 0.5);
    frame(0.25);
    // Halfway through the linear tweens: width goes from 0 to 200 and the bar from 0 to 80, giving
    // 100 and 40.
    EXPECT_NEAR(g.width(), 100, 1e-3);
    EXPECT_NEAR(bar.value(), 40, 1e-3);
    EXPECT_LE(std::fabs(g.x() - 50), 10);
    frame(0.25);
    EXPECT_EQ(g.size(), (SizeF{200, 100}));
    EXPECT_FLOAT_EQ(bar.value(), 80);
    EXPECT_EQ(g.position(), (PointF{50, 50})) << "a shake puts the object back";
    // resetWorld() doesn't touch the random service, so the test removes its own generator.
    Service<Random>::reset();
}

TEST_F(TweenTest, TweenOfADestroyedObjectIsDroppedWithoutCallbacks) {
    auto& g = root->addChild<GGraph>();
    bool completed = false;
    Service<TweenManager>::get().to(g, TweenProp::X, 10.f, 0.5).onComplete([&] {
        completed = true;
    });
    g.removeFromParent();
    // The removed object is destroyed within this frame, so g must not be used afterwards. The 60
    // frames that follow add a full second, twice the tween's length.
    frame();
    frames(60);
    EXPECT_FALSE(completed);
    EXPECT_EQ(Service<TweenManager>::get().runningCount(), 0u);
}

TEST_F(TweenTest, ActionSequenceRunsStepsInOrderAndRemovesItself) {
    // Taken before the graph exists, so equality at the end proves the graph is gone.
    const size_t before = GObject::liveCount();
    auto& g = root->addChild<GGraph>();
    g.setAlpha(0);
    std::vector<std::string> log;
    // Timeline in seconds: fade 0 to 0.5, move to 1.0, delay to 1.5, then the call, scale to 2.0,
    // and the zero-length move and the removal at that same moment. The frames below stop at 0.25,
    // 0.75, 1.5 and 2.0.
    Action::run(
        g, Action::sequence({Action::fadeIn(0.5), Action::moveBy(0.5, 100, 0), Action::delay(0.5),
                             Action::callFunc([&] { log.push_back("called"); }),
                             Action::sequence({Action::scaleTo(0.5, 2), Action::moveTo(0, 7, 8)}),
                             Action::removeSelf()}));
    frame(0.25);
    EXPECT_NEAR(g.alpha(), 0.5, 1e-3);
    frame(0.5);  // fade done, a quarter second into the move
    EXPECT_FLOAT_EQ(g.alpha(), 1);
    EXPECT_NEAR(g.x(), 50, 1e-3);
    frame(0.75);
    EXPECT_EQ(log, (std::vector<std::string>{"called"}));
    frame(0.5);
    EXPECT_EQ(GObject::liveCount(), before) << "removed and destroyed at the end of the frame";
}

TEST_F(TweenTest, StoppedActionsDoNothingMore) {
    auto& g = root->addChild<GGraph>();
    Action::run(g, Action::moveTo(1, 100, 100));
    const int id = Action::run(g, Action::fadeOut(1));
    frame(0.5);
    // Ends only the fade, by its id; stopAll then ends the move, whose id was not kept.
    Action::stop(id);
    Action::stopAll(g);
    const PointF at = g.position();
    const float alpha = g.alpha();
    // Long enough for both actions to have finished had they still been running.
    frame(1);
    EXPECT_EQ(g.position(), at);
    EXPECT_FLOAT_EQ(g.alpha(), alpha);
}

}  // namespace
}  // namespace acre::test
