/*
 * Finds, reads and appends fitting entries held as five parallel lists, where the length of
 * codeBody decides how many entries exist.
 */
#include "game/core/ItemAddHero.h"

namespace vt {

int ItemAddHero::FindSetup(std::string_view code) const {
  for (size_t i = 0; i < codeBody.size(); ++i)
    if (codeBody[i] == code) return int(i);
  return -1;
}

SetupItemBody ItemAddHero::GetSetup(int index) const {
  SetupItemBody s;
  // FindSetup's -1 may be passed straight in and yields a default SetupItemBody.
  if (index < 0) return s;
  size_t i = size_t(index);
  if (i < codeBody.size()) s.codeBody = codeBody[i];
  if (i < nameBoneAdd.size()) s.nameBoneAdd = nameBoneAdd[i];
  if (i < localPoint.size()) s.localPoint = localPoint[i];
  if (i < localAngle.size()) s.localAngle = localAngle[i];
  if (i < localScale.size()) s.localScale = localScale[i];
  return s;
}

void ItemAddHero::AddSetup(const SetupItemBody& s) {
  // Pad the other lists first so the new entry lands at the same index in all five.
  size_t n = codeBody.size();
  // resize also cuts a list that is longer than codeBody, since its extra values would otherwise
  // shift the new entry.
  nameBoneAdd.resize(n);
  localPoint.resize(n);
  localAngle.resize(n);
  localScale.resize(n, Vec3{1, 1, 1});
  codeBody.push_back(s.codeBody);
  nameBoneAdd.push_back(s.nameBoneAdd);
  localPoint.push_back(s.localPoint);
  localAngle.push_back(s.localAngle);
  localScale.push_back(s.localScale);
}

VT_REGISTER_COMPONENT(ItemAddHero)

}  // namespace vt
