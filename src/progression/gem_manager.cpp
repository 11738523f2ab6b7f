#include "progression/gem_manager.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/core/game_object.h"
#include "platform/engine/services.h"
#include "platform/services/debug_log.h"
#include "platform/services/grouped_number.h"

namespace zalvoria {

namespace {
std::int32_t Mask(std::int32_t value, std::int32_t mask) {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(value) ^
                                     static_cast<std::uint32_t>(mask));
}

// A balance as it may be kept: from 0 up to the largest 32-bit number.
std::int32_t Kept(std::int64_t balance) {
    return static_cast<std::int32_t>(
        std::clamp<std::int64_t>(balance, 0, std::numeric_limits<std::int32_t>::max()));
}
}  // namespace

void GemManager::Awake() {
    TakeInstanceSlot();
    // Never 0, so the shadow copy never holds the plain balance.
    multiplierOffsetAlternate = random().Range(1, std::numeric_limits<std::int32_t>::max());
    totalGemAlternate = Mask(0, multiplierOffsetAlternate);
}

void GemManager::Start() {
    if (!preferences().HasKey(PREF_TOTAL_GEM_NAME)) {
        preferences().SetInt(PREF_TOTAL_GEM_NAME, kStartingGems);
    }
    SetBalance(preferences().GetInt(PREF_TOTAL_GEM_NAME));
    // The labels show the balance before the first frame is drawn.
    Update();
}

void GemManager::Update() {
    const std::string shown = FormatCount(totalGem);
    for (const Ref<TextLabel>* label : {&textGem, &textGemOther}) {
        if (*label) {
            (*label)->text = shown;
        }
    }
}

std::int32_t GemManager::GetTotalGem() const {
    return Mask(totalGemAlternate, multiplierOffsetAlternate);
}

void GemManager::SetBalance(std::int64_t balance) {
    totalGem = Kept(balance);
    totalGemAlternate = Mask(totalGem, multiplierOffsetAlternate);
}

void GemManager::IncreaseGem(std::int32_t num) {
    // Each copy follows its own arithmetic: what the labels show, and the true balance.
    totalGem = Kept(std::int64_t(totalGem) + num);
    totalGemAlternate = Mask(Kept(std::int64_t(GetTotalGem()) + num), multiplierOffsetAlternate);
    SaveGem(GetTotalGem());
}

void GemManager::DecreaseGem(std::int32_t num) {
    totalGem = Kept(std::int64_t(totalGem) - num);
    totalGemAlternate = Mask(Kept(std::int64_t(GetTotalGem()) - num), multiplierOffsetAlternate);
    SaveGem(GetTotalGem());
}

void GemManager::SaveGem(std::int32_t num) {
    // Every Set of the store is on the disk when it returns; Save is the explicit flush.
    preferences().SetInt(PREF_TOTAL_GEM_NAME, num);
    preferences().Save();
}

void GemManager::SaveGem() {
    SaveGem(totalGem);
}

void GemManager::ReadStoredBalance() {
    SetBalance(preferences().GetInt(PREF_TOTAL_GEM_NAME, kStartingGems));
    Update();
}

bool GemManager::Pay(std::int32_t price, const Ref<GameObject>& note) {
    if (!CanPay(price, note)) {
        return false;
    }
    DecreaseGem(price);
    return true;
}

bool GemManager::CanPay(std::int32_t price, const Ref<GameObject>& note) {
    if (GetTotalGem() >= price) {
        return true;
    }
    Log("not enough gem/diamond");
    if (note) {
        note->SetActive(true);
    }
    ShakeCounter();
    return false;
}

void GemManager::ShakeCounter() {
    if (shake_ != 0 && shaking_) {
        StopCoroutine(shake_);
        shaking_->localPosition = shakeRest_;
    }
    shaking_ = goCounter ? goCounter : textGem ? Ref<GameObject>(&textGem->gameObject()) : nullptr;
    if (!shaking_) {
        shake_ = 0;
        return;
    }
    shakeRest_ = shaking_->localPosition;
    shake_ = StartCoroutine(IEShakeCounter());
}

Routine GemManager::IEShakeCounter() {
    // About 0.6 s: side to side, wide enough to catch the eye, dying away, then back at rest.
    constexpr int kFrames = 36;
    constexpr float kAmplitude = 40.0f;
    for (int f = 0; f < kFrames; ++f) {
        if (!shaking_) {
            co_return;
        }
        const float fade = 1.0f - float(f) / float(kFrames);
        shaking_->localPosition.x =
            shakeRest_.x + kAmplitude * fade * std::sin(float(f) * 3.14159265f / 3.0f);
        co_await NextFrame{};
    }
    if (shaking_) {
        shaking_->localPosition = shakeRest_;
    }
    shake_ = 0;
}

}  // namespace zalvoria
