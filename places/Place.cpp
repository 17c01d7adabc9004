// SPDX-License-Identifier: MIT
#include "places/Place.h"

#include <QChar>

#include <algorithm>

namespace zenthra {

namespace {

bool IsMark(QChar c) {
  const QChar::Category category = c.category();
  return category == QChar::Mark_NonSpacing || category == QChar::Mark_SpacingCombining ||
         category == QChar::Mark_Enclosing;
}

// A folded letter that NFD leaves whole, as the base letters a keyboard without it types; none
// for any other.
const char* BaseLettersOf(char16_t folded) {
  switch (folded) {
    case u'ø': return "o";
    case u'ł': return "l";
    case u'đ': case u'ð': return "d";
    case u'ß': return "ss";
    case u'æ': return "ae";
    case u'œ': return "oe";
    case u'þ': return "th";
    case u'ı': return "i";
    case u'\u2018': case u'\u2019': case u'\u02BB': case u'\u02BC': case u'`': case u'\u00B4':
      return "'";
    default: return nullptr;
  }
}

// The fold of text known to hold ASCII only: the same blanks and commas, lower case.
bool IsAscii(const QString& text) {
  return std::all_of(text.begin(), text.end(), [](QChar c) { return c.unicode() < 0x80; });
}

}  // namespace

QString FoldPlaceText(const QString& text) {
  const QString decomposed = IsAscii(text) ? text : text.normalized(QString::NormalizationForm_D);
  // Written in place: a base letter stands for at most two.
  QString folded(2 * decomposed.size(), Qt::Uninitialized);
  QChar* const begin = folded.data();
  QChar* out = begin;
  bool blank = false;  // a blank is due before the next character
  for (const QChar c : decomposed) {
    const char16_t u = c.unicode();
    if (u == u' ' || c.isSpace()) {
      blank = out != begin;
      continue;
    }
    if (u == u',') {
      *out++ = u',';
      blank = true;
      continue;
    }
    if (u >= 0x80 && IsMark(c)) continue;
    if (blank) *out++ = u' ';
    blank = false;
    if (u < 0x80) {
      *out++ = QChar(u >= u'A' && u <= u'Z' ? static_cast<char16_t>(u + (u'a' - u'A')) : u);
    } else if (c.isSurrogate()) {
      *out++ = c;
    } else {
      const auto lower = static_cast<char16_t>(QChar::toCaseFolded(char32_t{u}));
      if (const char* base = BaseLettersOf(lower)) {
        while (*base != '\0') *out++ = QLatin1Char(*base++);
      } else {
        *out++ = QChar(lower);
      }
    }
  }
  folded.resize(out - begin);
  return folded;
}

}  // namespace zenthra
