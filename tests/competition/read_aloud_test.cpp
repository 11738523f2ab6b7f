/*
 * Taps an enemy at its own position and checks through a speech recorder that its sum is spoken in
 * words while staying unanswered.
 */
#include "competition_test_support.h"
#include "platform/headless/recording_speech.h"

namespace zalvoria::testing {
namespace {

class ReadAloud : public CompetitionTest {
protected:
    ReadAloud() {
        auto voice = std::make_unique<RecordingSpeech>();
        // The raw pointer is taken before the move empties the unique_ptr; the services own the
        // recorder from then on.
        said = voice.get();
        installed.services.speech = std::move(voice);
    }
    RecordingSpeech* said;
};

TEST_F(ReadAloud, TouchingAMonsterReadsItsSumWhereItIsWithoutAnsweringIt) {
    Open({WaveOf({"12 x 4 = 48"}, 1), WaveOf({"3 + 4 = 7"}, 5)});
    prefs().SetFloat("Sfx Volume", 1.0f);
    ASSERT_TRUE(WaitForEnemies(1));
    Frames(1);
    GameObject& enemy = Enemy(0);
    // Where the finger lands on the screen, as the frame loop finds it.
    const Vec2 at = enemy.position();
    GameObject* hit = Input::HitTest(engine.world(), at);
    ASSERT_NE(hit, nullptr);
    engine.input().PointerDown(at);
    engine.input().PointerUp(at);
    Frames(1);
    // Comparing the whole list also rules out a second reading or a spoken 48.
    EXPECT_EQ(said->Texts(), std::vector<std::string>{"twelve times four"});
    EXPECT_FALSE(c().wave[0].isSolvable[0]) << "hearing the sum does not answer it";
}

}  // namespace
}  // namespace zalvoria::testing
