#pragma once

#include <string>

namespace zalvoria {

// HMAC-SHA-256 of `message` under `key`: 32 raw bytes. Custom ids are kept only in this form,
// under a secret that the server makes at its first start and keeps in its database, so the
// same custom id always finds the same player while the stored value does not give it away.
std::string KeyedHash(const std::string& key, const std::string& message);

// SHA-256 of `message`: 32 raw bytes. Session tickets are stored only in this form.
std::string Sha256(const std::string& message);

}  // namespace zalvoria
