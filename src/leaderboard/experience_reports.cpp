/*
 * Forwards the practice's name and experience to the installed backend with empty callbacks, so
 * neither an answer nor a later refusal reaches the caller.
 */
#include "leaderboard/experience_reports.h"

#include "platform/engine/services.h"

namespace zalvoria {

void SubmitPlayerName(const std::string& name) {
    backend().UpdateDisplayName(
        name, [](const std::string&) {}, [](const BackendError&) {});
}

void SubmitExperience(int points) {
    backend().UpdateStatistic(
        kExperienceStatistic, points, [] {}, [](const BackendError&) {});
}

std::string StoredPlayerName() {
    return preferences().GetString(kPlayerNameKey);
}

}  // namespace zalvoria
