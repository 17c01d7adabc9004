// SPDX-License-Identifier: MIT
#include "app/HeadlessView.h"

#include <utility>

#include "core/DateSerial.h"

namespace zenthra {

// Both constructors only fill plain fields: the default one encodes the stored picker date and
// delegates, leaving the sizes to their member initialisers.
THeadlessView::THeadlessView()
    : THeadlessView(DefaultRawInputs(
          EncodeDateSerial(kStoredPickerYear, kStoredPickerMonth, kStoredPickerDay))) {}

THeadlessView::THeadlessView(TRawInputs raw, int32_t analemmaTypeIndex)
    : Raw(std::move(raw)), TypeIndex(analemmaTypeIndex) {}

}  // namespace zenthra
