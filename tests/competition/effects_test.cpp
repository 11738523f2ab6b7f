/*
 * Checks that short-lived objects appear and vanish on time: particle effects, score and time
 * pop-ups, and objects that destroy themselves. The fixture loads a small scene whose builder adds
 * the effect player and keeps a pointer to it. Each test then spawns something, advances the
 * engine by a counted number of frames and looks the object up by name, so a null result means it
 * is gone.
 */
#include <gtest/gtest.h>

#include "competition/destroyer.h"
#include "competition/play_particle_effect.h"
#include "platform/core/game_object.h"
#include "platform/core/template.h"
#include "platform/engine/engine.h"
#include "platform/engine/services.h"
#include "platform/headless/recording_audio_out.h"
#include "platform/services_test_support.h"
#include "platform/ui/widgets.h"
#include "shell/game_sounds.h"
#include "shell/stage/play_audio.h"

namespace zalvoria::testing {
namespace {

// Effects and pop-ups on a bare scene: one effect player and one sound player, the manual
// clock, a sound recorder.
class Effects : public ServicesTest {
protected:
    PlayParticleEffect* effects = nullptr;

    void SetUp() override {
        // The builder captures the fixture so that it can set the pointer to the effect player,
        // which stays null until the scene is loaded.
        engine.scenes().Register("effects", [this](World& w) {
            GameObject& holder = w.Create("Effects");
            holder.AddComponent<PlayAudio>();
            effects = &holder.AddComponent<PlayParticleEffect>();
        });
        engine.scenes().LoadNow("effects");
    }
    Template Labelled(const std::string& name) {
        Template t = Template::Make(engine.world(), name);
        t.root().AddComponent<TextLabel>();
        return t;
    }
    GameObject* Find(const std::string& name) { return engine.world().Find(name); }
    // Turns seconds into whole frames at 60 a second. Adding 0.5 rounds to the nearest frame where
    // the cast alone would cut down: 0.45 s gives 27 frames.
    void Seconds(double s) { engine.Advance(int(s * 60.0 + 0.5)); }
};

TEST_F(Effects, AnEffectLastsItsLifetimeOrForeverAtZeroAndPlaysItsClipWhenItHasOne) {
    // The lists are matched by index: Sparkle has 0.4 s and a clip, Glow has lifetime 0 and no
    // clip.
    effects->ParticleEffectPrefabs = {Template::Make(engine.world(), "Sparkle"),
                                      Template::Make(engine.world(), "Glow")};
    effects->ParticleEffectLifetimes = {0.4f, 0.0f};
    // Only the first effect has a clip entry: the second still appears, silently.
    effects->ParticleEffectClip = {GameSound("hit")};
    effects->SpawnParticleEffect({3, 4}, 0);
    effects->SpawnParticleEffect({5, 6}, 1);
    ASSERT_NE(Find("PE_Sparkle"), nullptr);
    ASSERT_NE(Find("PE_Glow"), nullptr);
    EXPECT_EQ(Find("PE_Glow")->position(), (Vec2{5, 6}));
    EXPECT_EQ(effects->spawnPosition, (Vec2{5, 6}));
    EXPECT_EQ(static_cast<RecordingAudioOut&>(*installed.services.audio).plays().size(), 1u);
    Seconds(0.5);
    EXPECT_EQ(Find("PE_Sparkle"), nullptr);
    Seconds(10);
    EXPECT_NE(Find("PE_Glow"), nullptr);
}

TEST_F(Effects, PopUpsReadPlusTheirNumberAndGoHalfASecondLater) {
    Template score = Labelled("Score");
    Template time = Labelled("Time");
    EXPECT_EQ(effects->SpawnPrefabScore({0, 0}, score, 240).GetComponent<TextLabel>()->text,
              "+240");
    EXPECT_EQ(effects->SpawnPrefabTime({0, 0}, time, 5).GetComponent<TextLabel>()->text,
              "+5 seconds");
    // The template keeps the text it was given last.
    EXPECT_EQ(score.root().GetComponent<TextLabel>()->text, "+240");
    // The two waits bracket the half second: the pop-up is there after 27 frames (0.45 s) and gone
    // after 33 (0.55 s).
    Seconds(0.45);
    EXPECT_NE(Find("PE_Score"), nullptr);
    Seconds(0.1);
    EXPECT_EQ(Find("PE_Score"), nullptr);
    EXPECT_EQ(Find("PE_Time"), nullptr);
}

TEST_F(Effects, AnObjectRemovesItselfAtOnceOrAfterItsDelay) {
    struct Case {
        float delay;  // < 0: at once; 0: the usual 0.3 s
        double goneAfter;
    };
    // Negative and zero delays only choose which call is made; 1.5 alone is passed on as a delay.
    for (const Case& k : {Case{-1, 0.0}, Case{0, 0.3}, Case{1.5f, 1.5}}) {
        SCOPED_TRACE(k.delay);
        GameObject& o = engine.world().Create("Leaf");
        auto& destroyer = o.AddComponent<Destroyer>();
        if (k.delay < 0) {
            destroyer.DestroyerItself();
        } else if (k.delay == 0) {
            destroyer.DestroyerItselfAfterFewSecond();
        } else {
            destroyer.DestroyerItselfAfterFewSecond(k.delay);
        }
        // For 1.5 the leaf must still be there after 87 frames (1.45 s) and be gone after 93 (1.55
        // s). The immediate case has no earlier moment to look at.
        if (k.goneAfter > 0) {
            Seconds(k.goneAfter - 0.05);
            EXPECT_NE(Find("Leaf"), nullptr);
        }
        Seconds(0.1);
        EXPECT_EQ(Find("Leaf"), nullptr);
    }
}

}  // namespace
}  // namespace zalvoria::testing
