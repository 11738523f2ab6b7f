/*
 * Turns members of a JSON body into typed values or throws InvalidParams. The readers that take an
 * object look their field up through FindField, directly or through another reader, and check its
 * JSON type before converting it. Both integer readers leave the type and range checks to
 * IntegerInRange.
 */
#include "server/request_fields.h"

#include "server/envelope.h"

namespace zalvoria {

// The pointer leads into `object`, so it holds only while that lives unchanged. A body that is not
// a JSON object, such as an array, has no fields here, because find then returns end().
const nlohmann::json* FindField(const nlohmann::json& object, const std::string& field) {
    auto found = object.find(field);
    if (found == object.end() || found->is_null()) {
        return nullptr;
    }
    return &*found;
}

// Only absence is refused here; an empty string is returned like any other.
std::string RequiredString(const nlohmann::json& object, const std::string& field) {
    std::optional<std::string> value = OptionalString(object, field);
    if (!value) {
        throw InvalidParams(field, "The " + field + " field is required.");
    }
    return *value;
}

std::optional<std::string> OptionalString(const nlohmann::json& object, const std::string& field) {
    const nlohmann::json* value = FindField(object, field);
    if (value == nullptr) {
        return std::nullopt;
    }
    if (!value->is_string()) {
        throw InvalidParams(field, "The " + field + " field must be a string.");
    }
    return value->get<std::string>();
}

// The fallback stands in for an absent field only; a value of another type still throws.
bool OptionalBool(const nlohmann::json& object, const std::string& field, bool fallback) {
    const nlohmann::json* value = FindField(object, field);
    if (value == nullptr) {
        return fallback;
    }
    if (!value->is_boolean()) {
        throw InvalidParams(field, "The " + field + " field must be true or false.");
    }
    return value->get<bool>();
}

int64_t IntegerInRange(const nlohmann::json& value, const std::string& reportAs, int64_t low,
                       int64_t high) {
    const std::string range = " between " + std::to_string(low) + " and " + std::to_string(high);
    // True for signed and unsigned integers alike, so both branches below can be reached; 1.0 is
    // stored as a float and stops here.
    if (!value.is_number_integer()) {
        throw InvalidParams(reportAs,
                            "The " + reportAs + " field must be a whole number" + range + ".");
    }
    // A JSON integer above the signed 64-bit range arrives as unsigned; it is out of range for
    // every field we read.
    bool inRange = false;
    int64_t number = 0;
    if (value.is_number_unsigned()) {
        uint64_t unsignedNumber = value.get<uint64_t>();
        // The sign of `high` is tested before the cast: -1 would become 18446744073709551615 and
        // let every number through.
        inRange = high >= 0 && unsignedNumber <= static_cast<uint64_t>(high);
        number = inRange ? static_cast<int64_t>(unsignedNumber) : 0;
        // The lower bound waits until the number is signed, as `low` may be negative. For 5 to 10,
        // a 3 passes the upper test and fails here.
        inRange = inRange && number >= low;
    } else {
        number = value.get<int64_t>();
        inRange = number >= low && number <= high;
    }
    if (!inRange) {
        throw InvalidParams(reportAs, "The " + reportAs + " field must be" + range + ".");
    }
    return number;
}

int64_t RequiredIntegerInRange(const nlohmann::json& object, const std::string& field, int64_t low,
                               int64_t high) {
    const nlohmann::json* value = FindField(object, field);
    if (value == nullptr) {
        throw InvalidParams(field, "The " + field + " field is required.");
    }
    return IntegerInRange(*value, field, low, high);
}

// The fallback is returned without a range check, so a caller may pass one outside [low, high] to
// mark absence.
int64_t OptionalIntegerInRange(const nlohmann::json& object, const std::string& field, int64_t low,
                               int64_t high, int64_t fallback) {
    const nlohmann::json* value = FindField(object, field);
    if (value == nullptr) {
        return fallback;
    }
    return IntegerInRange(*value, field, low, high);
}

}  // namespace zalvoria
