/*
 * Writes the JSON bodies of the leaderboard, login and name answers straight into strings, without
 * building a document first. Names, titles and tickets go through AppendJsonString, while the
 * fixed keys and braces are raw literals, so the order of the appends is what keeps the output
 * well formed.
 */
#include "server/call_answers.h"

#include <ctime>

#include "server/json_text.h"
#include "server/secure_random.h"

namespace zalvoria {

std::string BoardAnswer(const std::vector<NamedRow>& rows, const std::string& titleId,
                        bool showDisplayName) {
    // The title is turned into JSON once, and the finished text is then repeated in each row.
    std::string title;
    AppendJsonString(title, titleId);
    std::string out;
    out.reserve(32 + rows.size() * (150 + title.size()));
    out.append(R"({"Leaderboard":[)");
    for (size_t i = 0; i < rows.size(); ++i) {
        const NamedRow& row = rows[i];
        if (i > 0) {
            out.push_back(',');
        }
        out.append(R"({"PlayFabId":)");
        AppendPlayFabId(out, row.player);
        // A row's own name is written whenever there is one. The copy inside Profile also needs
        // showDisplayName.
        if (row.displayName) {
            out.append(R"(,"DisplayName":)");
            AppendJsonString(out, *row.displayName);
        }
        out.append(R"(,"StatValue":)");
        AppendJsonNumber(out, row.value);
        out.append(R"(,"Position":)");
        AppendJsonNumber(out, static_cast<int64_t>(row.position));
        out.append(R"(,"Profile":{"PlayerId":)");
        AppendPlayFabId(out, row.player);
        out.append(R"(,"TitleId":)");
        out.append(title);
        if (showDisplayName && row.displayName) {
            out.append(R"(,"DisplayName":)");
            AppendJsonString(out, *row.displayName);
        }
        out.append("}}");
    }
    out.append(R"(],"Version":0})");
    return out;
}

// Gives UTC with the milliseconds fixed at zero, as the input is whole seconds: 0 becomes
// 1970-01-01T00:00:00.000Z, 24 characters that fit the buffer.
std::string IsoTime(int64_t unixSeconds) {
    std::time_t time = static_cast<std::time_t>(unixSeconds);
    std::tm parts{};
    gmtime_r(&time, &parts);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%S.000Z", &parts);
    return text;
}

std::string LoginAnswer(const LoginAnswerFields& fields, const std::string& titleId) {
    std::string out;
    out.reserve(400);
    out.append(R"({"PlayFabId":)");
    AppendPlayFabId(out, fields.player);
    out.append(R"(,"SessionTicket":)");
    AppendJsonString(out, fields.sessionTicket);
    out.append(fields.newlyCreated ? R"(,"NewlyCreated":true)" : R"(,"NewlyCreated":false)");
    out.append(R"(,"LastLoginTime":)");
    AppendJsonString(out, IsoTime(fields.previousLogin));
    // Never null or missing: the hosted service's SDKs read it without looking.
    out.append(R"(,"EntityToken":{"EntityToken":)");
    // A fresh value for each answer, 16 random bytes written as 32 hex digits. It is not stored
    // here.
    AppendJsonString(out, HexUpper(SecureRandomBytes(16)));
    out.append(R"(,"TokenExpiration":)");
    AppendJsonString(out, IsoTime(fields.ticketExpires));
    out.append(R"(,"Entity":{"Id":)");
    AppendPlayFabId(out, fields.player);
    out.append(R"(,"Type":"title_player_account"}})");
    // Three outcomes: no payload when it was not asked for, an empty object for a new account, and
    // otherwise a profile, whose name is left out when profileName is null.
    if (fields.wantsProfile) {
        out.append(R"(,"InfoResultPayload":{)");
        // A brand-new account has no profile yet, as on the hosted service.
        if (!fields.newlyCreated) {
            out.append(R"("PlayerProfile":{"PlayerId":)");
            AppendPlayFabId(out, fields.player);
            out.append(R"(,"TitleId":)");
            AppendJsonString(out, titleId);
            if (fields.profileName != nullptr) {
                out.append(R"(,"DisplayName":)");
                AppendJsonString(out, *fields.profileName);
            }
            out.push_back('}');
        }
        out.push_back('}');
    }
    out.push_back('}');
    return out;
}

std::string NameAnswer(const std::string& name) {
    std::string out = R"({"DisplayName":)";
    AppendJsonString(out, name);
    out.push_back('}');
    return out;
}

}  // namespace zalvoria
