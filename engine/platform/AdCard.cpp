/*
 * Shows a full-screen advert card with a countdown and a Skip button, and a separate banner strip.
 * Interstitials and rewarded videos share the one card, built on first use and then switched on
 * and off. Opening it sets the time and title; Update then counts down and closes it on a skip or
 * at zero. Only a rewarded video reports how it ended, under the request number it was opened
 * with.
 */
#include "engine/platform/AdCard.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/UiText.h"

namespace vt {

namespace {
// Over every page and dialog of the game.
constexpr int kCardOrder = 30000;
// Far past the reference frame, so the card covers the window's bars whatever its shape.
constexpr float kBleed = 4000;

UiRect* Place(GameObject* o, Vec2 anchor, Vec2 position, Vec2 size) {
  return o->AddComponent<UiRect>()->SetLayout(anchor, anchor, position, size);
}

UiText* Label(World& world, GameObject* parent, const char* name, const char* text, float size, Vec2 position,
              Color color) {
  // The box height follows the font size, so size 120 gets a height of 192, and wrapping is off to
  // keep the text on one line.
  GameObject* o = world.CreateObject(name, parent);
  Place(o, {0.5f, 0.5f}, position, {440, size * 1.6f});
  auto* t = o->AddComponent<UiText>();
  t->text = text;
  t->fontSize = size;
  t->bold = true;
  t->wrap = false;
  t->color = color;
  return t;
}
}  // namespace

AdCard::~AdCard() {
  // The World may outlive this provider: its objects must not call back into it.
  for (GameObject* o : {card_, banner_}) {
    // Both objects are made on first use, so either may still be null.
    if (!o) continue;
    o->SetActive(false);
    world_.Destroy(o);
  }
}

// Runs once; later calls return at the first line. The card is left inactive, so Open can set its
// text before it is seen.
void AdCard::Build() {
  if (card_) return;
  card_ = world_.CreateObject("AdvertCard");
  card_->AddComponent<Canvas>()->sortOrder = kCardOrder;
  GameObject* shade = world_.CreateObject("Shade", card_);
  shade->AddComponent<UiRect>()->Stretch({-kBleed, -kBleed}, {-kBleed, -kBleed});
  shade->AddComponent<UiImage>()->color = {0.03f, 0.04f, 0.09f, 1};

  GameObject* panel = world_.CreateObject("Panel", card_);
  Place(panel, {0.5f, 0.5f}, {0, 40}, {400, 460});
  auto* look = panel->AddComponent<UiImage>();
  look->shape = UiImage::kGradient;
  look->color = {0.98f, 0.55f, 0.12f, 1};
  look->gradientColor = {0.85f, 0.18f, 0.42f, 1};
  title_ = Label(world_, panel, "Title", "ADVERT", 44, {0, 160}, {1, 1, 1, 1});
  Label(world_, panel, "Line", "A word from our sponsors", 22, {0, 100}, {1, 0.95f, 0.85f, 1});
  count_ = Label(world_, panel, "Count", "5", 120, {0, -30}, {1, 1, 1, 1});

  GameObject* skip = world_.CreateObject("Skip", card_);
  Place(skip, {0.5f, 0}, {0, 110}, {220, 70});
  auto* face = skip->AddComponent<UiImage>();
  face->shape = UiImage::kRoundedRect;
  face->color = {0.95f, 0.95f, 0.97f, 1};
  auto* button = skip->AddComponent<UiButton>();
  // The click only sets a flag. The next Update closes the card, since it has the AdReports that
  // the outcome goes to and this callback does not.
  button->onClicked = [this] { skip_ = true; };
  GameObject* word = world_.CreateObject("Label", skip);
  word->AddComponent<UiRect>()->Stretch();
  auto* t = word->AddComponent<UiText>();
  t->text = "Skip";
  t->fontSize = 32;
  t->bold = true;
  t->color = {0.1f, 0.1f, 0.15f, 1};
  card_->SetActive(false);
}

// Hiding a banner that was never shown builds nothing. Its sort order is one below the card's, so
// an open card covers it.
void AdCard::SetBanner(bool shown) {
  if (!banner_ && shown) {
    banner_ = world_.CreateObject("AdvertBanner");
    banner_->AddComponent<Canvas>()->sortOrder = kCardOrder - 1;
    GameObject* strip = world_.CreateObject("Strip", banner_);
    auto* r = strip->AddComponent<UiRect>();
    r->SetAnchors({0, 0}, {1, 0});
    r->pivot = {0.5f, 0};
    // The anchors already span the full width, so 0 adds nothing to it and 50 is the strip's
    // height.
    r->sizeDelta = {0, 50};
    strip->AddComponent<UiImage>()->color = {0.1f, 0.1f, 0.12f, 0.92f};
    Label(world_, strip, "Text", "ADVERT", 20, {0, 0}, {1, 0.8f, 0.3f, 1});
  }
  if (banner_) banner_->SetActive(shown);
}

// Build must come first, as title_ and count_ are null until then. Does not set rewarded_:
// ShowRewardedVideo does so after this returns.
void AdCard::Open(float seconds, const char* title) {
  Build();
  left_ = seconds;
  skip_ = false;
  // No real count is negative, so -1 makes ShowCount write the text even if the last card stopped
  // on the same number.
  shownCount_ = -1;
  title_->text = title;
  ShowCount();
  card_->SetActive(true);
  showing_ = true;
}

void AdCard::Close() {
  showing_ = rewarded_ = skip_ = false;
  if (card_) card_->SetActive(false);
}

void AdCard::ShowCount() {
  // Rounded up, so 4.2 seconds left shows 5 and a running card does not show 0. The text is
  // touched only when the whole number changes, not on every update.
  int whole = int(std::ceil(std::max(left_, 0.0f)));
  if (whole == shownCount_) return;
  shownCount_ = whole;
  count_->text = std::to_string(whole);
}

bool AdCard::ShowInterstitial() {
  // A rewarded video on show keeps the screen; the interstitial is simply not shown.
  if (showing_ && rewarded_) return false;
  Open(kInterstitialSeconds, "ADVERT");
  return true;
}

void AdCard::ShowRewardedVideo(uint32_t request, AdReports& reports) {
  // A second request is answered at once and the running video keeps its own request number. An
  // interstitial on show is replaced instead, its countdown starting afresh.
  if (showing_ && rewarded_) {
    reports.Report(request, AdResult::noFill);
    return;
  }
  Open(kRewardedSeconds, "REWARD VIDEO");
  rewarded_ = true;
  request_ = request;
}

void AdCard::Update(float realSeconds, AdReports& reports) {
  if (!showing_) return;
  left_ -= realSeconds;
  // Checked before the time, so a skip pressed as the countdown runs out still counts as skipped,
  // not watched.
  if (skip_) {
    if (rewarded_) reports.Report(request_, AdResult::skipped);
    Close();
    return;
  }
  if (left_ <= 0) {
    // Must come before Close, which clears rewarded_; the other way round the result would be
    // lost.
    if (rewarded_) reports.Report(request_, AdResult::watched);
    Close();
    return;
  }
  ShowCount();
}

}  // namespace vt
