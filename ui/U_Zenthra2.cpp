// SPDX-License-Identifier: MIT
#include "ui/U_Zenthra2.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QCompleter>
#include <QDateTime>
#include <QDesktopServices>
#include <QDoubleSpinBox>
#include <QEvent>
#include <QFrame>
#include <QGuiApplication>
#include <QIcon>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPainter>
#include <QPlainTextEdit>
#include <QTextDocument>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QRegularExpressionValidator>
#include <QScreen>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QStringListModel>
#include <QStyle>
#include <QTimeZone>
#include <QTimer>
#include <QUrl>
#include <QtConcurrent/QtConcurrentRun>

#include <cmath>
#include <utility>

#include "app/Observation.h"
#include "app/WindowDefaults.h"
#include "app/ZoneChoice.h"
#include "app/ZoneList.h"
#include "core/DateSerial.h"
#include "core/DmsText.h"
#include "core/NumberText.h"
#include "core/PreciseSun.h"
#include "core/Units.h"
#include "plot/Analemma.h"
#include "plot/PlotPaint.h"
#include "plot/QPainterSurface.h"
#include "report/SunReport.h"
#include "report/TimeText.h"
#include "ui/Application.h"
#include "ui/ChartWindow.h"
#include "ui/Controls.h"

#ifndef ZENTHRA_CREDIT_TEXT
#error "ZENTHRA_CREDIT_TEXT must name the credit line's text"
#endif
#ifndef ZENTHRA_WEB_PAGE_ADDRESS
#error "ZENTHRA_WEB_PAGE_ADDRESS must name the web page the credit line opens"
#endif
#ifndef ZENTHRA_FEEDBACK_ADDRESS
#error "ZENTHRA_FEEDBACK_ADDRESS must name the address for feedback"
#endif

namespace zenthra::ui {

namespace {

constexpr int kCreditLineHeightPx = 17;

// "MS Sans Serif" 8 point, 11 pixels high at 96 pixels per inch, is replaced by a Debian font
// of the same height: Liberation Sans (fonts-liberation2), drawn with whole-pixel advances as
// the original's bitmap letters were. The version notes were broken into lines for the original
// face; so drawn, their longest line measures 454 px against the report area's 455 px of room
// (473 less its frame, its scroll bar and its margins), where the condensed DejaVu face needs
// 483 px. Where Liberation Sans is missing, the condensed DejaVu face, else the regular one.
constexpr const char* kWindowFontFamilies[] = {"Liberation Sans", "DejaVu Sans Condensed",
                                               "DejaVu Sans"};
constexpr int kWindowFontPixels = 11;
// The report area's margin around its text, in pixels: a native memo's pixel or two, not the
// text document's 4.
constexpr int kMemoMarginPx = 1;

constexpr const char* kFormCaption = "Zenthra V2.0";

// The version notes, the report area's text at start.
constexpr const char* kVersionNotes[] = {
    "This is version 2.0 corrects several minor errors and adds an enhancement or two.",
    "",
    "1. There are a few time zones which are not fractional hours increments from GMT.  Most of ",
    "these are an odd  number of half hour increments and are included here. x.5 included here.",
    "",
    "2. Near the poles, the Civil twilight calculations caused \"Invalid operation errors' when "
    "the sun ",
    "never got within -6 degrees below the horizon.  Error message is now produced.",
    "",
    "3. The previous solar plot was confusing as well incorrect under some conditions.  It has "
    "been ",
    "replaced by an hourly geocentric projection of the sun on the earth's surface.  The image "
    "is ",
    "oriented with the input latittude at right angles to the screen (i.e. pointing directly at "
    "the viewer).",
    "",
    "4. A new button sets Date, Time, Time Zone, and Daylight Savings offset to current system ",
    "values.",
};

constexpr const char* kNoTimeZoneInfoLine = "Time zone information not available in  this system";

constexpr const char* kDaylightCaption = "Daylight Saving";
// The colour of a coordinate's reason under its field.
constexpr QRgb kReasonRed = 0xB00000;
constexpr int kReasonFontPixels = 10;
// The shadow field's text: up to six whole digits and three decimals, with the regional
// separator or a point.
constexpr int kShadowDecimals = 3;
// The zone list's entries come first; named zones follow them.
constexpr int kZoneEntryCount = static_cast<int>(kTimeZoneEntries.size());


QString Q(const char* text) { return QString::fromUtf8(text); }
QString Q(const std::string& text) { return QString::fromStdString(text); }

// Places a label at its left and top; its width follows its text in the window's font, as a
// self-sizing label does, and is at least the width it was drawn with.
void PlaceAutoSizeLabel(QLabel* label, int left, int top, int width, int height) {
  label->setGeometry(left, top, std::max(width, label->sizeHint().width()), height);
}

// A number with at most `decimals` decimals, as many as it needs, in the regional decimal
// separator: DecimalText(0.5, 2, ".") == "0.5", DecimalText(-1, 2, ".") == "-1".
std::string DecimalText(long double value, int decimals, const std::string& dp) {
  std::string text = NumberText(value, 0, decimals, dp);
  if (text.find(dp) != std::string::npos) {
    while (text.back() == '0') text.pop_back();
    if (text.size() >= dp.size() && text.compare(text.size() - dp.size(), dp.size(), dp) == 0) {
      text.erase(text.size() - dp.size());
    }
  }
  return text;
}

// Hours of a zone's daylight saving as the daylight-saving caption writes them: whole, or with
// the decimals they need, in the regional decimal separator ("0.5", "-1").
std::string DaylightHoursText(int32_t seconds, const std::string& dp) {
  return DecimalText(static_cast<long double>(seconds) / kSecondsPerHour, 2, dp);
}

// The place search: how many places its completion offers at once, the decimals of the
// coordinates it writes (the data's own precision, a tenth of a metre), how many places a
// message lists, and the room its list takes beside the labels' text.
constexpr size_t kOfferedPlaces = 20;
constexpr int kPlaceDecimals = 6;
constexpr size_t kListedPlaces = 10;
constexpr int kPlaceListMarginPx = 16;
// How long after the first frame the place data is read: the window's start-up has ended (and
// a process that started it, or the window system, has had its turn), and no one types a place
// that soon; the field's focus starts the reading at once.
constexpr int kPlaceLoadDelayMs = 200;

// The import's line for a system zone that no entry has the offset of and that Qt knows by no
// name: the zone stays as it was, and says so.
std::string NoZoneForTheSystemLine(int32_t biasMinutes) {
  return "The system's time zone, UTC" + OffsetText(-biasMinutes * kWholeSecondsPerMinute) +
         ", is no entry of the list and has no zone name: the time zone is left as it was";
}

QLabel* FixedLabel(QWidget* parent, const char* name, const QString& text) {
  auto* label = new QLabel(text, parent);
  label->setObjectName(Q(name));
  return label;
}

// The three forms a coordinate field reads, as its tooltip shows them with the regional decimal
// separator: "52 31 12", "52 31.2", "52.52" for a latitude.
QString CoordinateFormsTip(TCoordinateKind kind, const std::string& dp) {
  const bool latitude = kind == TCoordinateKind::Latitude;
  const QString sep = Q(dp);
  const QString dms = latitude ? QStringLiteral("52 31 12") : QStringLiteral("13 24 18");
  const QString minutes = latitude ? QStringLiteral("52 31") + sep + QLatin1Char('2')
                                   : QStringLiteral("13 24") + sep + QLatin1Char('3');
  const QString degrees = latitude ? QStringLiteral("52") + sep + QStringLiteral("52")
                                   : QStringLiteral("13") + sep + QStringLiteral("405");
  return QStringLiteral("Degrees, minutes and seconds (\"%1\"), degrees and decimal minutes "
                        "(\"%2\") or decimal degrees (\"%3\"). A minus sign before decimal "
                        "degrees or minutes means %4.")
      .arg(dms, minutes, degrees,
           latitude ? QStringLiteral("South") : QStringLiteral("West"));
}

// A coordinate's reason, under its field: the refusal's own text in dark red, a pixel smaller
// than the window's font, on up to two lines, taking no focus.
QLabel* ReasonLabel(QWidget* parent, const char* name, const QRect& place) {
  QLabel* label = FixedLabel(parent, name, QString());
  QFont font = parent->font();
  font.setPixelSize(kReasonFontPixels);
  label->setFont(font);
  label->setGeometry(place);
  label->setWordWrap(true);
  label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  QPalette palette = label->palette();
  palette.setColor(QPalette::WindowText, QColor(kReasonRed));
  label->setPalette(palette);
  label->hide();
  return label;
}

}  // namespace

std::string UnknownPlaceMessage(const QString& typed) {
  return "No place is named '" + typed.toStdString() +
         "': type a city (\"Berlin\"), its state or country after a comma (\"Springfield, "
         "Illinois\"), or a weather station's ICAO code (\"EDDT\")";
}

std::string AmbiguousPlaceMessage(const QString& typed, const std::vector<const TPlace*>& places) {
  std::string text = "'" + typed.toStdString() + "' names " + std::to_string(places.size()) +
                     " places; add the state or country after a comma:";
  for (size_t i = 0; i < places.size() && i < kListedPlaces; ++i) {
    const TPlace& place = *places[i];
    text += "\n" + PlaceLabel(place).toStdString() + " (" + PlaceCoordinatesText(place) +
            (place.Zone.isEmpty() ? std::string() : ", " + place.Zone.toStdString()) + ")";
  }
  if (places.size() > kListedPlaces) {
    text += "\nand " + std::to_string(places.size() - kListedPlaces) + " more";
  }
  return text;
}

TInstallSettings TInstallSettings::Configured() {
  return TInstallSettings{ZENTHRA_CREDIT_TEXT, ZENTHRA_WEB_PAGE_ADDRESS, ZENTHRA_FEEDBACK_ADDRESS};
}

TForm1::TForm1(const TRegionalSettings& regional, std::unique_ptr<ISystemClock> clock,
               const TInstallSettings& settings, std::unique_ptr<TWindowSettings> memory,
               QWidget* parent)
    : QWidget(parent),
      m_clock(std::move(clock)),
      m_settings(settings),
      m_memory(std::move(memory)),
      m_startZoneEntry(kDefaultZoneIndex) {
  m_state.Regional = regional;
  if (!m_clock) m_clock = std::make_unique<TSystemClock>();
  setObjectName(QStringLiteral("Form1"));
  setWindowTitle(Q(kFormCaption));
  setWindowIcon(QIcon(QStringLiteral(":/icons/zenthra.png")));
  QFont font;
  QStringList families;
  for (const char* family : kWindowFontFamilies) families << Q(family);
  font.setFamilies(families);
  font.setPixelSize(kWindowFontPixels);
  font.setHintingPreference(QFont::PreferFullHinting);
  setFont(font);
  CreateControls();
  const TWindowMemory remembered = m_memory ? m_memory->Read() : TWindowMemory{};
  Recall(remembered);
  // Connected only now: the initial values set above raise no handler.
  WireEvents();

  resize(kClientWidthPixels, kClientHeightPixels);
  // The controls keep their places: a smaller window would draw them over each other.
  setMinimumSize(kClientWidthPixels, kClientHeightPixels);
  if (const QScreen* screen = QGuiApplication::primaryScreen()) {
    setGeometry(QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter, size(),
                                    screen->availableGeometry()));
  }
  RecallPosition(remembered);
}

void TForm1::Recall(const TWindowMemory& memory) {
  if (memory.LatitudeText) LatEdt->setText(Q(*memory.LatitudeText));
  if (memory.NorthSouthIndex) NSRGrp->SetItemIndexWithoutClick(*memory.NorthSouthIndex);
  if (memory.LongitudeText) LongEdt->setText(Q(*memory.LongitudeText));
  if (memory.EastWestIndex) EWRGrp->SetItemIndexWithoutClick(*memory.EastWestIndex);
  if (memory.PlaceName) {
    m_placeName = Q(*memory.PlaceName);
    PlaceEdt->setText(m_placeName);
    PlaceEdt->setCursorPosition(0);
  }
  if (memory.DaylightIndex) DLSRGrp->SetItemIndexWithoutClick(*memory.DaylightIndex);
  if (memory.ZoneEntry) m_startZoneEntry = *memory.ZoneEntry;
  if (memory.ZoneName) m_startZoneName = QByteArray::fromStdString(*memory.ZoneName);
  if (memory.Precise) PreciseBox->setChecked(*memory.Precise);
  if (memory.ElevationMetres) ElevationEdt->setValue(*memory.ElevationMetres);
  m_state.Observer.ElevationMetres = ElevationEdt->value();
  if (memory.ShadowHeightMetres) {
    ShadowEdt->setText(
        Q(DecimalText(*memory.ShadowHeightMetres, kShadowDecimals,
                      m_state.Regional.DecimalSeparator)));
  }
  m_state.ShadowHeight = ShadowHeightOfField();
  // A decimal text remembered with its minus sign is on its side whatever choice was stored.
  ShowSideOfText(LatEdt, NSRGrp, TCoordinateKind::Latitude);
  ShowSideOfText(LongEdt, EWRGrp, TCoordinateKind::Longitude);
  ApplyModelChoice();
  if (memory.AnalemmaTypeIndex) AnTypegrp->SetItemIndexWithoutClick(*memory.AnalemmaTypeIndex);
}

void TForm1::RecallPosition(const TWindowMemory& memory) {
  m_recalledPosition = memory.Position;
  PlaceAtRecalledPosition();
}

void TForm1::PlaceAtRecalledPosition() {
  if (!m_recalledPosition) return;
  // Only where a screen shows it now (the screen it stood on may be gone), and wholly on it.
  std::vector<TScreenRect> screens;
  for (const QScreen* screen : QGuiApplication::screens()) {
    const QRect area = screen->availableGeometry();
    screens.push_back(TScreenRect{area.x(), area.y(), area.width(), area.height()});
  }
  const QSize frame = frameGeometry().size();
  if (const std::optional<TScreenPoint> corner =
          PlaceOnScreen(*m_recalledPosition, frame.width(), frame.height(), screens)) {
    move(corner->X, corner->Y);
  }
}

TWindowMemory TForm1::Remembered() const {
  TWindowMemory memory;
  memory.LatitudeText = LatEdt->text().toStdString();
  memory.NorthSouthIndex = NSRGrp->ItemIndex();
  memory.LongitudeText = LongEdt->text().toStdString();
  memory.EastWestIndex = EWRGrp->ItemIndex();
  if (!m_placeName.isEmpty()) memory.PlaceName = m_placeName.toStdString();
  const QByteArray named = NamedZoneId();
  if (!named.isEmpty()) {
    memory.ZoneName = named.toStdString();
  } else if (TzBox->currentIndex() >= 0) {
    memory.ZoneEntry = TzBox->currentIndex();
  }
  memory.DaylightIndex = m_daylightShowsZone ? m_userDaylightIndex : DLSRGrp->ItemIndex();
  memory.Precise = PreciseBox->isChecked();
  memory.ElevationMetres = ElevationEdt->value();
  memory.ShadowHeightMetres = ShadowHeightOfField();
  memory.AnalemmaTypeIndex = AnTypegrp->ItemIndex();
  // Wayland tells no window where it stands, nor lets it choose.
  if (QGuiApplication::platformName() != QLatin1String("wayland")) {
    const QPoint corner = frameGeometry().topLeft();
    memory.Position = TScreenPoint{corner.x(), corner.y()};
  }
  DropUnusable(memory);
  return memory;
}

void TForm1::SetPlaceName(const QString& name) { m_placeName = name; }

QString TForm1::PlaceName() const { return m_placeName; }

TForm1::~TForm1() {
  // The worker reading the place data stops at its next element: the process ends without
  // waiting for a large file's reading.
  m_placeLoadStop->store(true);
  // The controls are destroyed after this form's own part, by QWidget: a field that loses the
  // focus then (the zone or the place field ends its editing) must reach no handler of a form
  // that is gone.
  QObject::disconnect(this);
  for (QObject* control : findChildren<QObject*>()) control->disconnect(this);
}

void TForm1::SetMessageSink(TShowMessage sink) {
  m_messageSink = std::move(sink);
  if (m_chartWindow != nullptr) m_chartWindow->SetMessageSink(m_messageSink);
}

void TForm1::CreateControls() {
  // In tab order, which the focus chain follows, then the controls that take no focus; each
  // with its parent, place and size, then its text and settings.
  CreateButtonsReportAndPanel();
  CreatePlaceControls();
  CreateDateTimeAndZoneControls();
  CreatePlotAndCaptions();
  SetTabOrder();
}

void TForm1::CreateButtonsReportAndPanel() {
  // Each button with its mnemonic: Alt and the underlined letter press it.
  ShowBtn = new QPushButton(QStringLiteral("&Compute Sunrise/Sunset"), this);
  ShowBtn->setObjectName(QStringLiteral("ShowBtn"));
  ShowBtn->setGeometry(24, 280, 289, 25);

  Memo1 = new QPlainTextEdit(this);
  Memo1->setObjectName(QStringLiteral("Memo1"));
  Memo1->setGeometry(24, 312, 473, 217);
  Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  // Word wrap: no line needs a horizontal scroll bar, which would otherwise show for the widest
  // line the area once laid out, however narrow it has become since.
  Memo1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  Memo1->setLineWrapMode(QPlainTextEdit::WidgetWidth);
  Memo1->setTabChangesFocus(true);
  Memo1->document()->setDocumentMargin(kMemoMarginPx);
  for (const char* line : kVersionNotes) Memo1->appendPlainText(Q(line));
  Memo1->moveCursor(QTextCursor::Start);

  AnalemmaBtn = new QPushButton(QStringLiteral("&Analemma"), this);
  AnalemmaBtn->setObjectName(QStringLiteral("AnalemmaBtn"));
  AnalemmaBtn->setGeometry(520, 16, 75, 25);

  // The charts' window, opened from the free top right corner beside "Analemma".
  ChartsBtn = new QPushButton(QStringLiteral("C&harts..."), this);
  ChartsBtn->setObjectName(QStringLiteral("ChartsBtn"));
  ChartsBtn->setGeometry(608, 16, 75, 25);

  Panel1 = new QFrame(this);
  Panel1->setObjectName(QStringLiteral("Panel1"));
  Panel1->setGeometry(24, 16, 465, 257);
  Panel1->setFrameStyle(QFrame::Panel | QFrame::Raised);
  Panel1->setLineWidth(1);
}

void TForm1::CreatePlaceControls() {
  // The place search, in the free room beside "Compute Sunrise/Sunset", above the report area's
  // right part; its list of places opens below it, over the report area.
  Label6 = FixedLabel(this, "Label6", QStringLiteral("Place"));
  PlaceAutoSizeLabel(Label6, 324, 286, 26, 13);

  PlaceEdt = new QLineEdit(this);
  PlaceEdt->setObjectName(QStringLiteral("PlaceEdt"));
  PlaceEdt->setGeometry(356, 282, 141, 21);
  PlaceEdt->setPlaceholderText(QStringLiteral("Find a place..."));
  PlaceEdt->setToolTip(QStringLiteral(
      "A city (\"Berlin\"), with its state or country after a comma, or a weather station's "
      "ICAO code: sets the latitude, the longitude and the place's time zone"));
  PlaceEdt->setClearButtonEnabled(false);
  Label6->setBuddy(PlaceEdt);
  // The completion offers what the place data completes (case and accents not counting), as it
  // stands: the list shows every place offered and filters nothing itself.
  m_placeLabels = new QStringListModel(this);
  m_placeCompleter = new QCompleter(m_placeLabels, this);
  m_placeCompleter->setObjectName(QStringLiteral("PlaceCompleter"));
  m_placeCompleter->setCompletionMode(QCompleter::UnfilteredPopupCompletion);
  m_placeCompleter->setMaxVisibleItems(10);
  m_placeCompleter->setWidget(PlaceEdt);

  Label2 = FixedLabel(Panel1, "Label2", QStringLiteral("Longitude (D M S)"));
  PlaceAutoSizeLabel(Label2, 32, 84, 86, 13);

  LongEdt = new QLineEdit(Q(kDefaultLongitudeText), Panel1);
  LongEdt->setObjectName(QStringLiteral("LongEdt"));
  LongEdt->setGeometry(136, 80, 97, 21);
  LongEdt->setToolTip(
      CoordinateFormsTip(TCoordinateKind::Longitude, m_state.Regional.DecimalSeparator));

  EWRGrp = new TRadioGroup(QString(), {QStringLiteral("East"), QStringLiteral("West")}, Panel1);
  EWRGrp->setObjectName(QStringLiteral("EWRGrp"));
  EWRGrp->setGeometry(248, 66, 81, 45);
  EWRGrp->setItemIndex(kDefaultEastWestIndex);

  NSRGrp = new TRadioGroup(QString(), {QStringLiteral("North"), QStringLiteral("South")}, Panel1);
  NSRGrp->setObjectName(QStringLiteral("NSRGrp"));
  NSRGrp->setGeometry(248, 18, 81, 45);
  NSRGrp->setItemIndex(kDefaultNorthSouthIndex);

  LatEdt = new QLineEdit(Q(kDefaultLatitudeText), Panel1);
  LatEdt->setObjectName(QStringLiteral("LatEdt"));
  LatEdt->setGeometry(136, 32, 97, 21);
  LatEdt->setToolTip(
      CoordinateFormsTip(TCoordinateKind::Latitude, m_state.Regional.DecimalSeparator));

  Label1 = FixedLabel(Panel1, "Label1", QStringLiteral("Latitude (D M S)"));
  PlaceAutoSizeLabel(Label1, 32, 36, 77, 13);

  // Each coordinate's reason in the free row below its caption and field, left of the
  // hemisphere groups: two lines of their font.
  LatReasonLbl = ReasonLabel(Panel1, "LatReasonLbl", QRect(32, 55, 214, 24));
  LongReasonLbl = ReasonLabel(Panel1, "LongReasonLbl", QRect(32, 102, 214, 24));
}

void TForm1::CreateDateTimeAndZoneControls() {
  Label3 = FixedLabel(Panel1, "Label3", QStringLiteral("Date"));
  PlaceAutoSizeLabel(Label3, 32, 126, 23, 13);

  const QLocale regionalLocale(Q(m_state.Regional.LocaleName));
  DatePicker = new TDatePicker(Panel1);
  DatePicker->setObjectName(QStringLiteral("DatePicker"));
  DatePicker->setGeometry(32, 140, 97, 21);
  DatePicker->setLocale(regionalLocale);
  DatePicker->setDisplayFormat(Q(m_state.Regional.ShortDateFormat));
  // The stored date, replaced by today at the first activation.
  DatePicker->SetDate(EncodeDateSerial(kStoredPickerYear, kStoredPickerMonth, kStoredPickerDay));

  Label8 = FixedLabel(Panel1, "Label8", QStringLiteral("Time Zone"));
  PlaceAutoSizeLabel(Label8, 152, 126, 51, 13);

  Label9 = FixedLabel(Panel1, "Label9", QStringLiteral("Local  time"));
  PlaceAutoSizeLabel(Label9, 32, 176, 51, 13);

  TimePicker = new TTimePicker(Panel1);
  TimePicker->setObjectName(QStringLiteral("TimePicker"));
  TimePicker->setGeometry(32, 188, 89, 21);
  TimePicker->setLocale(regionalLocale);
  TimePicker->setDisplayFormat(Q(m_state.Regional.LongTimeFormat));
  TimePicker->SetTime(kDefaultClockTime);

  DLSRGrp = new TRadioGroup(Q(kDaylightCaption),
                            {QStringLiteral("Added 0 hours to local"),
                             QStringLiteral("Added 1 hour to local"),
                             QStringLiteral("Added 2 hours to local")},
                            Panel1);
  DLSRGrp->setObjectName(QStringLiteral("DLSRGrp"));
  DLSRGrp->setGeometry(264, 176, 185, 65);
  DLSRGrp->setItemIndex(kDefaultDaylightIndex);

  TzBox = new TComboBox(Panel1);
  TzBox->setObjectName(QStringLiteral("TzBox"));
  TzBox->setGeometry(152, 140, 297, 21);
  TzBox->setEditable(true);
  // Text typed into the field selects nothing new and never becomes an entry of the list.
  TzBox->setInsertPolicy(QComboBox::NoInsert);
  for (const char* entry : kTimeZoneEntries) TzBox->addItem(Q(entry));
  TzBox->setCurrentIndex(kStoredZoneIndex);
  // Completion in a list below the field, of the entries and the zone names that hold what is
  // typed, whatever its case ("kathm" offers Asia/Kathmandu).
  m_zoneNames = new QStringListModel(this);
  m_zoneCompleter = new QCompleter(m_zoneNames, TzBox);
  m_zoneCompleter->setCaseSensitivity(Qt::CaseInsensitive);
  m_zoneCompleter->setFilterMode(Qt::MatchContains);
  m_zoneCompleter->setCompletionMode(QCompleter::PopupCompletion);
  TzBox->lineEdit()->setCompleter(m_zoneCompleter);

  GetSystimeBtn = new QPushButton(QStringLiteral("Set date/time to &now"), Panel1);
  GetSystimeBtn->setObjectName(QStringLiteral("GetSystimeBtn"));
  GetSystimeBtn->setGeometry(32, 216, 217, 25);

  // The model choice, in the panel's free corner to the right of the hemisphere groups.
  PreciseBox = new QCheckBox(QStringLiteral("&Precise model"), Panel1);
  PreciseBox->setObjectName(QStringLiteral("PreciseBox"));
  PreciseBox->setGeometry(344, 24, 113, 17);
  PreciseBox->setChecked(false);

  // The observer's height for the precise model, below the box in the same free corner; the
  // closed formulas take none, so the field is open only while the box is ticked.
  Label5 = FixedLabel(Panel1, "Label5", QStringLiteral("Elevation (m)"));
  PlaceAutoSizeLabel(Label5, 344, 66, 65, 13);

  ElevationEdt = new QDoubleSpinBox(Panel1);
  ElevationEdt->setObjectName(QStringLiteral("ElevationEdt"));
  ElevationEdt->setGeometry(344, 80, 89, 21);
  ElevationEdt->setLocale(regionalLocale);
  // Metres to a tenth; the field refuses a key that would take it beyond its range.
  ElevationEdt->setDecimals(1);
  ElevationEdt->setRange(0, kMaxElevationMetres);
  ElevationEdt->setSingleStep(10);
  ElevationEdt->setValue(0);
  Label5->setBuddy(ElevationEdt);
  Label5->setEnabled(false);
  ElevationEdt->setEnabled(false);

  // The height of a vertical object whose shadow the report gives at the entered time, below
  // the elevation in the same column, open with it; empty for no shadow.
  Label7 = FixedLabel(Panel1, "Label7", QStringLiteral("Shadow of (m)"));
  PlaceAutoSizeLabel(Label7, 344, 104, 71, 13);

  ShadowEdt = new QLineEdit(Panel1);
  ShadowEdt->setObjectName(QStringLiteral("ShadowEdt"));
  ShadowEdt->setGeometry(344, 118, 89, 21);
  ShadowEdt->setToolTip(QStringLiteral(
      "The height of a vertical object (a pole, a wall): the report gives the length and the "
      "direction of its shadow at the local time. Empty for none."));
  {
    QString separators = QStringLiteral("\\.");
    if (m_state.Regional.DecimalSeparator != ".") {
      separators +=
          QLatin1Char('|') + QRegularExpression::escape(Q(m_state.Regional.DecimalSeparator));
    }
    const QString pattern =
        QStringLiteral("[0-9]{0,6}(?:(?:%1)[0-9]{0,%2})?").arg(separators).arg(kShadowDecimals);
    ShadowEdt->setValidator(
        new QRegularExpressionValidator(QRegularExpression(pattern), ShadowEdt));
  }
  Label7->setBuddy(ShadowEdt);
  Label7->setEnabled(false);
  ShadowEdt->setEnabled(false);
}

void TForm1::CreatePlotAndCaptions() {
  PBox = new TPaintBox(this);
  PBox->setObjectName(QStringLiteral("PBox"));
  PBox->setGeometry(512, 256, kPlotBoxPixels, kPlotBoxPixels);

  AnTypegrp = new TRadioGroup(QStringLiteral("Analemma type"),
                              {QStringLiteral("Shadow"), QStringLiteral("Camera pointing south"),
                               QStringLiteral("Camera point at sun on input date/time")},
                              this);
  AnTypegrp->setObjectName(QStringLiteral("AnTypegrp"));
  AnTypegrp->setGeometry(520, 104, 233, 81);
  AnTypegrp->setItemIndex(kDefaultAnalemmaTypeIndex);

  StaticText1 = new TStaticText(Q(m_settings.CreditText), this);
  StaticText1->setObjectName(QStringLiteral("StaticText1"));
  StaticText1->setGeometry(0, kClientHeightPixels - kCreditLineHeightPx, kClientWidthPixels,
                           kCreditLineHeightPx);
  StaticText1->setAlignment(Qt::AlignCenter);
  StaticText1->setCursor(Qt::PointingHandCursor);
  {
    QFont creditFont = font();
    creditFont.setUnderline(true);
    StaticText1->setFont(creditFont);
    QPalette palette = StaticText1->palette();
    palette.setColor(QPalette::WindowText, Qt::blue);
    StaticText1->setPalette(palette);
  }

  ImageLbl = FixedLabel(this, "ImageLbl", QString());
  ImageLbl->setGeometry(512, 208, kPlotBoxPixels, 45);
  ImageLbl->setWordWrap(true);
  ImageLbl->setAlignment(Qt::AlignLeft | Qt::AlignTop);

  Label4 = FixedLabel(this, "Label4",
                      QStringLiteral("Analemma assumes points are measured each day for year at "
                                     "the time specified in the panel at left.  (Should be "
                                     "daylight, typically 12 PM.)"));
  Label4->setGeometry(520, 56, 233, 49);
  Label4->setWordWrap(true);
  Label4->setAlignment(Qt::AlignLeft | Qt::AlignTop);
}

void TForm1::SetTabOrder() {
  // Tab order, as the inputs are read: the latitude and its hemisphere, the longitude and its
  // hemisphere, the model with the elevation and the shadow (passed over while they are
  // disabled), the date, the zone, the daylight saving (passed over under a named zone) and the
  // time, the buttons below them and the place beside the last; then the report area and the
  // analemma's column. The credit line and the labels take no focus.
  StaticText1->setFocusPolicy(Qt::NoFocus);
  QWidget* const order[] = {LatEdt,     NSRGrp,       LongEdt,   EWRGrp,        PreciseBox,
                            ElevationEdt, ShadowEdt,  DatePicker, TzBox,        DLSRGrp,
                            TimePicker, GetSystimeBtn, ShowBtn,  PlaceEdt,      Memo1,
                            AnalemmaBtn, ChartsBtn,   AnTypegrp};
  // A radio group takes no focus itself: its items take their places in the chain, in order.
  std::vector<QWidget*> stops;
  for (QWidget* control : order) {
    if (auto* group = qobject_cast<TRadioGroup*>(control)) {
      for (int32_t i = 0; i < group->Count(); ++i) stops.push_back(group->Button(i));
    } else {
      stops.push_back(control);
    }
  }
  for (size_t i = 0; i + 1 < stops.size(); ++i) setTabOrder(stops[i], stops[i + 1]);
}

std::function<void()> TForm1::UserEvent(void (TForm1::*handler)(), TOutputCause cause) {
  return UserEvent(std::function<void()>([this, handler] { (this->*handler)(); }), cause);
}

std::function<void()> TForm1::UserEvent(std::function<void()> handler, TOutputCause cause) {
  return [this, handler = std::move(handler), cause] {
    {
      // An event raised by another's handler (code that sets a radio group's index) passes the
      // handler's error on to the outer one: the count is kept through it, and the cause of the
      // outer event's output comes back after it.
      struct TDepth {
        int& Count;
        TOutputCause& Cause;
        TOutputCause Outer;
        TDepth(int& count, TOutputCause& current, TOutputCause cause)
            : Count(count), Cause(current), Outer(current) {
          ++Count;
          Cause = cause;
        }
        ~TDepth() {
          --Count;
          Cause = Outer;
        }
        TDepth(const TDepth&) = delete;
        TDepth& operator=(const TDepth&) = delete;
      } depth(m_userEventDepth, m_outputCause, cause);
      RunHandler([this, &handler] {
        m_paintFailureShown.reset();
        handler();
      });
    }
    // Once for the outermost event, with every input it changed.
    if (m_userEventDepth == 0) ChartsFollowInputs();
  };
}

void TForm1::WireEvents() {
  connect(ShowBtn, &QPushButton::clicked, this,
          UserEvent(&TForm1::ShowBtnClick, TOutputCause::Button));
  connect(AnalemmaBtn, &QPushButton::clicked, this,
          UserEvent(&TForm1::AnalemmaBtnClick, TOutputCause::Button));
  connect(ChartsBtn, &QPushButton::clicked, this, UserEvent(&TForm1::ChartsBtnClick));
  connect(LongEdt, &QLineEdit::textChanged, this, UserEvent(&TForm1::LongEdtExit));
  EWRGrp->OnClick = UserEvent(&TForm1::PlaceEdited);
  NSRGrp->OnClick = UserEvent(&TForm1::PlaceEdited);
  connect(LatEdt, &QLineEdit::textChanged, this, UserEvent(&TForm1::LatEdtChange));
  DatePicker->OnChange = UserEvent(&TForm1::PlotLastClick);
  DatePicker->OnUserInput = [this](const QString& userString, double& dateAndTime,
                                   bool& allowChange) {
    RunHandler([&] { DatePickerUserInput(userString, dateAndTime, allowChange); });
  };
  TimePicker->OnChange = UserEvent(&TForm1::PlotLastClick);
  DLSRGrp->OnClick = UserEvent(&TForm1::ShowBtnClick);
  // The user's choices only: code that selects an entry raises no change. A text typed into the
  // field is read when the typing ends (Enter, leaving the field, a completion taken).
  connect(TzBox, &QComboBox::activated, this, UserEvent(&TForm1::ShowBtnClick));
  connect(TzBox->lineEdit(), &QLineEdit::editingFinished, this,
          UserEvent(&TForm1::TzBoxTypingEnd));
  connect(m_zoneCompleter, qOverload<const QString&>(&QCompleter::activated), this,
          UserEvent(&TForm1::TzBoxTypingEnd));
  TzBox->OnFocusIn = [this] { FillZoneCompletion(); };
  connect(GetSystimeBtn, &QPushButton::clicked, this, UserEvent(&TForm1::GetSystimeBtnClick));
  connect(PreciseBox, &QCheckBox::toggled, this, UserEvent(&TForm1::PreciseBoxClick));
  connect(ElevationEdt, &QDoubleSpinBox::valueChanged, this,
          UserEvent(&TForm1::ElevationEdtChange));
  connect(ShadowEdt, &QLineEdit::textChanged, this, UserEvent(&TForm1::ShadowEdtChange));
  // The place search offers places as the user types (not as code sets its text), chooses one
  // taken from the list, and looks the text up on Enter.
  connect(PlaceEdt, &QLineEdit::textEdited, this, UserEvent(&TForm1::PlaceEdtChange));
  connect(PlaceEdt, &QLineEdit::returnPressed, this, UserEvent(&TForm1::PlaceEdtEnter));
  connect(m_placeCompleter, qOverload<const QString&>(&QCompleter::activated), this,
          [this](const QString& label) { UserEvent([this, label] { PlaceEdtChoose(label); })(); });
  PlaceEdt->installEventFilter(this);
  StaticText1->OnClick = [this] { RunHandler([this] { StaticText1Click(); }); };
  PBox->OnPaint = [this](QPainter& painter) { PBoxPaint(painter); };
}

// ---------------------------------------------------------------------------------------------
// Event handlers

void TForm1::ShowBtnClick() {
  ShowZoneDaylight();
  if (!CoordinatesAllowOutput()) return;
  ::zenthra::ShowBtnClick(m_state, *this);
}

bool TForm1::CoordinatesAllowOutput() {
  bool readable = true;
  const struct {
    const QLineEdit* Field;
    const TRadioGroup* Sides;
    TCoordinateKind Kind;
    QLabel* Reason;
  } coordinates[] = {{LongEdt, EWRGrp, TCoordinateKind::Longitude, LongReasonLbl},
                     {LatEdt, NSRGrp, TCoordinateKind::Latitude, LatReasonLbl}};
  for (const auto& c : coordinates) {
    long double value = 0;
    const TCoordinateFault fault =
        ReadCoordinate(c.Field->text().toStdString(), c.Sides->ItemIndex(), c.Kind,
                       m_state.Regional.DecimalSeparator, value);
    c.Reason->setText(Q(CoordinateMessageOf(c.Kind, fault)));
    c.Reason->setVisible(fault != TCoordinateFault::None);
    readable = readable && fault == TCoordinateFault::None;
  }
  return readable || m_outputCause == TOutputCause::Button;
}

void TForm1::ShowSideOfText(const QLineEdit* field, TRadioGroup* sides, TCoordinateKind kind) {
  // Read as if North or East were chosen: only the text's own minus sign makes it negative.
  long double value = 0;
  if (ReadCoordinate(field->text().toStdString(), 0, kind, m_state.Regional.DecimalSeparator,
                     value) == TCoordinateFault::None &&
      value < 0) {
    sides->SetItemIndexWithoutClick(1);
  }
}

void TForm1::TakeSideChosen(QLineEdit* field, const TRadioGroup* sides, TCoordinateKind kind) {
  if (sides->ItemIndex() != 0) return;
  const std::string& dp = m_state.Regional.DecimalSeparator;
  long double value = 0;
  if (ReadCoordinate(field->text().toStdString(), 0, kind, dp, value) != TCoordinateFault::None ||
      !(value < 0)) {
    return;
  }
  QString text = field->text();
  text.remove(text.indexOf(QLatin1Char('-')), 1);
  if (ReadCoordinate(text.toStdString(), 0, kind, dp, value) != TCoordinateFault::None ||
      value < 0) {
    return;
  }
  // Without the field's change handler: the one output follows the choice.
  const QSignalBlocker quiet(field);
  field->setText(text);
}

void TForm1::FormActivate() {
  m_state.Tag = 1;
  DatePicker->SetDate(m_clock->LocalNow());
  // The zone remembered, or the default entry; a named zone Qt no longer knows is the default.
  if (m_startZoneName.isEmpty() || !ChooseNamedZone(m_startZoneName)) SelectZone(m_startZoneEntry);
  // Double buffering: Qt draws every widget off screen and shows it in one piece already.
  ApplyFirstActivation(m_state, PBox->width(), PBox->height());
  m_state.Tag = 0;
}

void TForm1::AnalemmaBtnClick() {
  ShowZoneDaylight();
  if (!CoordinatesAllowOutput()) return;
  ::zenthra::AnalemmaBtnClick(m_state, *this);
}

void TForm1::DatePickerUserInput(const QString& userString, double& dateAndTime,
                                 bool& allowChange) {
  const int32_t currentYear = DateOfSerial(m_clock->LocalNow()).year();
  if (const auto serial = StrToDate(userString.toStdString(), m_state.Regional, currentYear)) {
    dateAndTime = *serial;
  } else {
    allowChange = false;
  }
}

void TForm1::PBoxPaint(QPainter& painter) {
  TQPainterSurface surface(painter, font().family());
  try {
    ::zenthra::PBoxPaint(m_state, *this, surface);
  } catch (const std::exception& error) {
    PaintFailed(error.what());
  }
}

void TForm1::PaintFailed(const std::string& message) {
  // A box opened inside the paint would be covered by the repaint it causes, which fails again:
  // the failure is shown once, after the paint, and the same failure of the paints that follow
  // is not shown again until an input changes.
  if (m_paintFailureShown == message) return;
  m_paintFailureShown = message;
  QTimer::singleShot(0, this, [message] { ReportRunError(message); });
}

void TForm1::PlaceEdited() {
  // A place of the user's own: no longer the one chosen by its name. A hemisphere chosen
  // against a text's minus sign wins over it.
  ForgetPlaceName();
  TakeSideChosen(LatEdt, NSRGrp, TCoordinateKind::Latitude);
  TakeSideChosen(LongEdt, EWRGrp, TCoordinateKind::Longitude);
  PlotLastClick();
}

void TForm1::LatEdtChange() {
  ForgetPlaceName();
  ShowSideOfText(LatEdt, NSRGrp, TCoordinateKind::Latitude);
  PlotLastClick();
}

std::optional<double> TForm1::ShadowHeightOfField() const {
  const std::string& dp = m_state.Regional.DecimalSeparator;
  std::string text = ShadowEdt->text().toStdString();
  if (text.empty()) return std::nullopt;
  // A point stands for the regional separator as well.
  if (const size_t point = text.find('.'); point != std::string::npos && dp != ".") {
    text.replace(point, 1, dp);
  }
  long double height = 0;
  if (!TryReadDecimalNumber(text, dp, height) ||
      !(height > 0 && height <= kMostShadowHeightMetres)) {
    return std::nullopt;
  }
  return static_cast<double>(height);
}

void TForm1::ShadowEdtChange() {
  // Only a new height repeats the output: "3" and "3.0" ask for the same shadow.
  const std::optional<double> height = ShadowHeightOfField();
  if (height == m_state.ShadowHeight) return;
  m_state.ShadowHeight = height;
  PlotLastClick();
}

void TForm1::ForgetPlaceName() {
  if (m_placeName.isEmpty()) return;
  // The field keeps a text the user is typing; the chosen place's name no longer stands there.
  if (PlaceEdt->text() == m_placeName) PlaceEdt->clear();
  m_placeName.clear();
}

void TForm1::PlaceEdtChange() {
  StartLoadingPlaces();
  OfferPlaces();
}

void TForm1::OfferPlaces() {
  const QString typed = PlaceEdt->text();
  m_offeredPlaces.clear();
  QStringList labels;
  if (m_places && !typed.trimmed().isEmpty()) {
    m_offeredPlaces = m_places->Complete(typed, kOfferedPlaces);
    for (const TPlace* place : m_offeredPlaces) labels << PlaceLabel(*place);
  }
  m_placeLabels->setStringList(labels);
  QAbstractItemView* list = m_placeCompleter->popup();
  if (labels.isEmpty() || !PlaceEdt->hasFocus()) {
    list->hide();
    return;
  }
  // Below the field, as wide as its longest label, which is wider than the field.
  int width = PlaceEdt->width();
  const QFontMetrics metrics = list->fontMetrics();
  for (const QString& label : labels) {
    width = std::max(width, metrics.horizontalAdvance(label) + kPlaceListMarginPx +
                                list->verticalScrollBar()->sizeHint().width());
  }
  m_placeCompleter->complete(QRect(0, 0, width, PlaceEdt->height()));
}

void TForm1::PlaceEdtChoose(const QString& label) {
  for (size_t i = 0; i < m_offeredPlaces.size(); ++i) {
    if (PlaceLabel(*m_offeredPlaces[i]) == label) {
      ChoosePlace(*m_offeredPlaces[i]);
      return;
    }
  }
}

void TForm1::PlaceEdtEnter() {
  // Enter on a place highlighted in the list reaches the field first, then the list, which
  // takes it.
  QAbstractItemView* list = m_placeCompleter->popup();
  if (list->isVisible() && list->selectionModel()->hasSelection()) return;
  list->hide();
  const QString typed = PlaceEdt->text().simplified();
  // Nothing typed, or the place already chosen.
  if (typed.isEmpty() || typed == m_placeName) return;
  // Enter waits for the data where it is still being read: tens of milliseconds at most.
  StartLoadingPlaces();
  TakeLoadedPlaces();
  if (!m_places) {
    ShowMessage(m_placeDataError.toStdString());
    return;
  }
  // A label of the list as it stands (a station's among them), else what the text names.
  for (const TPlace* place : m_offeredPlaces) {
    if (PlaceLabel(*place) == typed) {
      ChoosePlace(*place);
      return;
    }
  }
  const TPlaceMatch match = m_places->Find(typed);
  if (match.Place != nullptr) {
    ChoosePlace(*match.Place);
  } else if (match.Candidates.empty()) {
    ShowMessage(UnknownPlaceMessage(typed));
  } else {
    ShowMessage(AmbiguousPlaceMessage(typed, match.Candidates));
  }
}

void TForm1::ChoosePlace(const TPlace& place) {
  m_placeCompleter->popup()->hide();
  // The coordinates in decimal degrees, the sides by the hemispheres; set without their change
  // handlers, each of which would give an output (and the longitude's a zone guess) of its own.
  const std::string& dp = m_state.Regional.DecimalSeparator;
  {
    const QSignalBlocker latitude(LatEdt);
    const QSignalBlocker longitude(LongEdt);
    LatEdt->setText(Q(DecimalText(std::fabs(place.Latitude), kPlaceDecimals, dp)));
    LongEdt->setText(Q(DecimalText(std::fabs(place.Longitude), kPlaceDecimals, dp)));
  }
  NSRGrp->SetItemIndexWithoutClick(place.Latitude < 0 ? 1 : 0);
  EWRGrp->SetItemIndexWithoutClick(place.Longitude < 0 ? 1 : 0);
  const QString label = PlaceLabel(place);
  // The place's own zone by its name. Where the data names none (or one Qt does not know), the
  // entry its longitude gives, as a typed longitude guesses it, also over the named zone of the
  // place before, which is not this place's; the report says so.
  std::vector<std::string> notes;
  if (!ChooseNamedZone(place.Zone.toUtf8())) {
    const auto zone =
        ZoneGuessedFromLongitude(ZoneEntryTexts(), static_cast<long double>(place.Longitude));
    if (zone) SelectZone(*zone);
    notes = {"", "No time zone is known for " + label.toStdString() +
                     (zone ? ": the zone was guessed from its longitude"
                           : ": the time zone is left as it was")};
  }
  SetPlaceName(label);
  PlaceEdt->setText(label);
  PlaceEdt->setCursorPosition(0);
  // One output for the place, as the clock import gives one; its note after it.
  try {
    PlotLastClick();
  } catch (...) {
    if (!notes.empty()) AppendReportLines(notes);
    throw;
  }
  if (!notes.empty()) AppendReportLines(notes);
}

void TForm1::StartLoadingPlaces() {
  if (m_placeLoad != nullptr) return;
  m_placeLoad = new QFutureWatcher<TPlaceLoad>(this);
  connect(m_placeLoad, &QFutureWatcherBase::finished, this,
          [this] { RunHandler([this] { TakeLoadedPlaces(); }); });
  // The task holds nothing of the window: a window closed meanwhile leaves it to end alone.
  m_placeLoad->setFuture(QtConcurrent::run([path = LocationsPath(), stop = m_placeLoadStop] {
    TPlaceLoad load;
    try {
      TPlaceReading reading;
      reading.Stop = stop.get();
      load.Database = std::make_shared<const TPlaceDatabase>(LoadPlaceDatabase(path, reading));
    } catch (const std::exception& error) {
      load.Error = QString::fromUtf8(error.what());
    }
    return load;
  }));
}

void TForm1::TakeLoadedPlaces() {
  if (m_placesTaken || m_placeLoad == nullptr) return;
  m_placeLoad->waitForFinished();
  m_placesTaken = true;
  TPlaceLoad load = m_placeLoad->result();
  m_places = std::move(load.Database);
  m_placeDataError = load.Error;
  if (!m_places) {
    // The search says why it cannot work; everything else does.
    m_placeCompleter->popup()->hide();
    PlaceEdt->clear();
    PlaceEdt->setPlaceholderText(m_placeDataError);
    PlaceEdt->setToolTip(m_placeDataError);
    PlaceEdt->setEnabled(false);
    Label6->setEnabled(false);
    return;
  }
  // What was typed while the data was read is offered now.
  if (PlaceEdt->hasFocus() && !PlaceEdt->text().isEmpty() && PlaceEdt->text() != m_placeName) {
    OfferPlaces();
  }
}

bool TForm1::PlacesLoaded() const { return m_placesTaken; }

QString TForm1::PlaceDataError() const { return m_placeDataError; }

void TForm1::LongEdtExit() {
  ForgetPlaceName();
  ShowSideOfText(LongEdt, EWRGrp, TCoordinateKind::Longitude);
  long double value = 0;
  const std::string text = LongEdt->text().toStdString();
  if (ParseCoordinate(text, value, m_state.Regional.DecimalSeparator)) {
    // Signed as the input gathering signs it, so that a typed minus sign does not turn the
    // hemisphere round for the guess while the report keeps the chosen one.
    const long double longitude = SignedLongitude(value, EWRGrp->ItemIndex());
    // A named zone was chosen for the place, by its name, a place or the clock import: the
    // guess, an entry from the longitude alone, never replaces it.
    if (longitude != m_state.Input.Longitude && NamedZoneId().isEmpty()) {
      if (const auto zone = ZoneGuessedFromLongitude(ZoneEntryTexts(), longitude)) {
        SelectZone(*zone);
      }
    }
  }
  PlotLastClick();
}

void TForm1::StaticText1Click() {
  // Only a web page is opened, through the desktop's handler for it; no other kind of address
  // and never a command.
  const QUrl address(Q(m_settings.WebPageAddress), QUrl::StrictMode);
  const QString scheme = address.scheme().toLower();
  if (!address.isValid() || address.host().isEmpty() ||
      (scheme != QLatin1String("http") && scheme != QLatin1String("https"))) {
    return;
  }
  QDesktopServices::openUrl(address);
}

void TForm1::GetSystimeBtnClick() {
  // A zone the user chose by its name (typed, or a place's) stays: "now" is the current instant
  // on its clock, its own offset and daylight saving with it. The one output follows.
  if (const QByteArray named = NamedZoneId(); !named.isEmpty() && named != m_importedZone) {
    const QDateTime now =
        QDateTime::fromMSecsSinceEpoch(m_clock->UtcNowMilliseconds(), QTimeZone(named));
    TimePicker->SetTime(DayFractionOf(now.time()));
    DatePicker->SetDate(DateSerialOf(now.date()));
    PlotLastClick();
    return;
  }
  if (!m_clock->HasTimeZoneInfo()) {
    AppendReportLines({"", kNoTimeZoneInfoLine});
    return;
  }
  std::vector<std::string> messages;
  // The daylight-saving choice first: the zone chosen next may be a named one, which shows its
  // own and keeps this one for the entries.
  if (m_clock->DaylightInEffect()) {
    const int32_t shift = m_clock->DaylightBiasMinutes();
    if (const auto daylightIndex = DaylightIndexOfBias(shift)) {
      // Without the choice's own click: a report now would still show the zone, the time and
      // the date from before the import.
      SetUserDaylightIndex(*daylightIndex);
    } else {
      // One line, its two parts parted by a carriage return alone.
      messages = {"", "Unexpected Daylight Savings Time bias = " + IntText(shift, 0) +
                          " minutes.\rPlease, notify " + m_settings.FeedbackAddress};
    }
  } else {
    // No daylight saving in force: none added, whatever was chosen before.
    SetUserDaylightIndex(0);
  }
  // The standard offset: daylight saving is carried by the choice above alone. Where no entry
  // has it, the system's zone by its name, whose own offsets then apply.
  const long double standardHours = ZoneHoursOfBias(m_clock->BiasMinutes());
  if (const auto zone = FirstZoneWithOffset(ZoneEntryTexts(), standardHours)) {
    SelectZone(*zone);
  } else if (const QByteArray system = QByteArray::fromStdString(m_clock->ZoneId());
             ChooseNamedZone(system)) {
    m_importedZone = system;
  } else {
    messages.push_back("");
    messages.push_back(NoZoneForTheSystemLine(m_clock->BiasMinutes()));
  }
  const double now = m_clock->LocalNow();
  TimePicker->SetTime(now);
  DatePicker->SetDate(now);

  // One output for everything imported: the last output repeated, as an input change repeats
  // it. The import's own lines come after it, so that an analemma, which replaces the report
  // area, leaves them standing, and they are written also when the output fails.
  const auto appendMessages = [this, &messages] {
    if (!messages.empty()) AppendReportLines(messages);
  };
  try {
    PlotLastClick();
  } catch (...) {
    appendMessages();
    throw;
  }
  appendMessages();
}

void TForm1::TzBoxTypingEnd() {
  QLineEdit* field = TzBox->lineEdit();
  const QString typed = field->text();
  const int current = TzBox->currentIndex();
  const QString shown = current >= 0 ? TzBox->itemText(current) : QString();
  if (typed == shown) return;  // nothing new was typed, or its choice was already made
  if (typed.trimmed().isEmpty()) {
    // An emptied field chooses nothing: it shows the zone in use again.
    field->setText(shown);
    field->setCursorPosition(0);
    return;
  }
  std::vector<std::string> items;
  for (int i = 0; i < TzBox->count(); ++i) items.push_back(TzBox->itemText(i).toStdString());
  if (const auto item = ItemTyped(items, typed.toStdString())) {
    SelectZone(*item);
    ShowBtnClick();
    return;
  }
  std::vector<std::string> ids;
  for (const QByteArray& id : QTimeZone::availableTimeZoneIds()) ids.push_back(id.toStdString());
  if (const auto id = ZoneIdTyped(ids, typed.toStdString())) {
    ChooseNamedZone(QByteArray::fromStdString(*id));
    ShowBtnClick();
    return;
  }
  // Refused: the field shows the zone in use again, before the message.
  field->setText(shown);
  field->setCursorPosition(0);
  ShowMessage(UnknownZoneMessage(typed.toStdString()));
}

bool TForm1::ChooseNamedZone(const QByteArray& ianaId) {
  if (ianaId.isEmpty() || !QTimeZone::isTimeZoneIdAvailable(ianaId)) return false;
  int index = TzBox->findData(ianaId);
  if (index < kZoneEntryCount) {
    TzBox->addItem(QString::fromUtf8(ianaId), ianaId);
    index = TzBox->count() - 1;
  }
  SelectZone(index);
  return true;
}

QByteArray TForm1::NamedZoneId() const {
  const int index = TzBox->currentIndex();
  return index >= kZoneEntryCount ? TzBox->itemData(index).toByteArray() : QByteArray();
}

void TForm1::SelectZone(int index) {
  // The clock import marks the system's zone as its own after selecting it.
  m_importedZone.clear();
  TzBox->setCurrentIndex(index);
  // The field shows the item also where it was selected already and other text was typed.
  if (TzBox->lineEdit()->text() != TzBox->itemText(index)) {
    TzBox->lineEdit()->setText(TzBox->itemText(index));
    TzBox->lineEdit()->setCursorPosition(0);
  }
  ShowZoneDaylight();
}

std::optional<TNamedZoneReading> TForm1::NamedZoneReading() const {
  const QByteArray id = NamedZoneId();
  if (id.isEmpty()) return std::nullopt;
  return NamedZoneReadingAt(QTimeZone(id), DatePicker->Date(), TimePicker->Time());
}

void TForm1::ShowZoneDaylight() {
  const std::optional<TNamedZoneReading> reading = NamedZoneReading();
  if (!reading) {
    if (m_daylightShowsZone) {
      m_daylightShowsZone = false;
      DLSRGrp->SetItemIndexWithoutClick(m_userDaylightIndex);
      DLSRGrp->setTitle(Q(kDaylightCaption));
      DLSRGrp->setEnabled(true);
    }
    return;
  }
  if (!m_daylightShowsZone) {
    m_daylightShowsZone = true;
    m_userDaylightIndex = DLSRGrp->ItemIndex();
    DLSRGrp->setEnabled(false);
  }
  // The hours the zone adds then: the item that says so, or where none does (half an hour on
  // Lord Howe, an hour back in Dublin's winter) none, and the hours in the caption.
  const int32_t seconds = reading->Time.DaylightSeconds;
  const std::optional<int32_t> choice = DaylightChoiceOfSeconds(seconds);
  DLSRGrp->SetItemIndexWithoutClick(choice.value_or(-1));
  DLSRGrp->setTitle(choice ? Q(kDaylightCaption) + QStringLiteral(" (zone)")
                           : Q(kDaylightCaption) + QStringLiteral(": ") +
                                 Q(DaylightHoursText(seconds, m_state.Regional.DecimalSeparator)) +
                                 QStringLiteral(" h (zone)"));
}

void TForm1::SetUserDaylightIndex(int32_t index) {
  if (m_daylightShowsZone) {
    m_userDaylightIndex = index;
  } else {
    DLSRGrp->SetItemIndexWithoutClick(index);
  }
}

void TForm1::FillZoneCompletion() {
  if (m_zoneNames->rowCount() > 0) return;
  QStringList names;
  for (const char* entry : kTimeZoneEntries) names << Q(entry).trimmed();
  for (const QByteArray& id : QTimeZone::availableTimeZoneIds()) names << QString::fromUtf8(id);
  m_zoneNames->setStringList(names);
}

void TForm1::PreciseBoxClick() {
  ApplyModelChoice();
  PlotLastClick();
}

void TForm1::ApplyModelChoice() {
  const bool precise = PreciseBox->isChecked();
  m_state.Model = precise ? TSunModel::Precise : TSunModel::Closed;
  // The elevation and the shadow are the precise model's alone: open while it is chosen, kept
  // while it is not.
  Label5->setEnabled(precise);
  ElevationEdt->setEnabled(precise);
  Label7->setEnabled(precise);
  ShadowEdt->setEnabled(precise);
}

void TForm1::ElevationEdtChange() {
  // The field reports its value again when Enter ends the typing: only a new height repeats the
  // output.
  const double metres = ElevationEdt->value();
  if (metres == m_state.Observer.ElevationMetres) return;
  m_state.Observer.ElevationMetres = metres;
  PlotLastClick();
}

void TForm1::ChartsBtnClick() {
  // One window, made once and kept when closed; shown again and raised above the others.
  if (m_chartWindow == nullptr) {
    m_chartWindow = new TChartWindow(this);
    m_chartWindow->SetMessageSink(m_messageSink);
  }
  // The inputs before the window shows, so that it computes its charts once, for them.
  m_chartWindow->Follow(ChartRequest());
  m_chartWindow->show();
  m_chartWindow->raise();
  m_chartWindow->activateWindow();
}

std::optional<TChartRequest> TForm1::ChartRequest() const {
  const TRawInputs raw = ReadRawInputs();
  // A zone chosen by its IANA name: its own clock over the picked date's year, each date's offset
  // and daylight saving as they apply.
  TZoneClock namedClock;
  if (raw.NamedZone) {
    namedClock = YearClockOf(QTimeZone(QByteArray::fromStdString(raw.NamedZone->Name)),
                             raw.PickedDate);
  }
  // A place chosen by its name is named by it, as the command line's --city names its place.
  const std::optional<TObservation> observation =
      ObservationOfControls(raw, m_state.Regional.DecimalSeparator, namedClock,
                            m_placeName.toStdString(), m_state.Observer, m_state.Model);
  if (!observation) return std::nullopt;
  return ChartRequestOf(*observation);
}

void TForm1::ChartsFollowInputs() {
  if (m_chartWindow == nullptr || !m_chartWindow->isVisible()) return;
  std::optional<TChartRequest> request;
  try {
    request = ChartRequest();
  } catch (const std::exception&) {
    // Inputs the outputs cannot read either: their own handler has shown why.
  }
  m_chartWindow->Follow(std::move(request));
}

void TForm1::PlotLastClick() {
  if (m_state.Plot.LastReport == 'A') {
    AnalemmaBtnClick();
  } else {
    ShowBtnClick();
  }
}

// ---------------------------------------------------------------------------------------------
// Window events

void TForm1::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  // Showing the window activates it, and its first activation applies the defaults, once per
  // run. The window system may paint the window before it reports the activation (X11 does),
  // so the defaults are applied as the window is first shown, before any paint.
  if (!m_activated) {
    m_activated = true;
    RunHandler([this] { FormActivate(); });
    // Its frame is known now: placed again, with it.
    PlaceAtRecalledPosition();
  }
}

void TForm1::paintEvent(QPaintEvent* event) {
  QWidget::paintEvent(event);
  // The place data is read once the first frame is on the screen, a little after it.
  if (!m_painted) {
    m_painted = true;
    QTimer::singleShot(kPlaceLoadDelayMs, this, [this] { StartLoadingPlaces(); });
  }
}

bool TForm1::eventFilter(QObject* watched, QEvent* event) {
  // Or as soon as the place search takes the focus.
  if (watched == PlaceEdt && event->type() == QEvent::FocusIn) StartLoadingPlaces();
  return QWidget::eventFilter(watched, event);
}

void TForm1::closeEvent(QCloseEvent* event) {
  QWidget::closeEvent(event);
  // Written once, as the window closes; a window never shown has nothing of its own yet.
  if (!m_memory || !m_activated) return;
  try {
    m_memory->Write(Remembered());
  } catch (const std::exception& error) {
    // Not saved (said on stderr already): the user is told before the window goes.
    ShowMessage(error.what());
  }
}

void TForm1::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  // Everything keeps its place but the credit line, which runs along the bottom edge.
  StaticText1->setGeometry(0, height() - kCreditLineHeightPx, width(), kCreditLineHeightPx);
}

// ---------------------------------------------------------------------------------------------
// The view the handlers' logic works against

TRawInputs TForm1::ReadRawInputs() const {
  TRawInputs raw;
  raw.PickedDate = DatePicker->Date();
  // The selected item of the list, not the text that may have been typed into its field.
  if (std::optional<TNamedZoneReading> reading = NamedZoneReading()) {
    raw.NamedZone = std::move(reading->Time);
  } else if (const int zone = TzBox->currentIndex(); zone >= 0) {
    raw.ZoneEntry = TzBox->itemText(zone).toStdString();
  }
  raw.LongitudeText = LongEdt->text().toStdString();
  raw.EastWestIndex = EWRGrp->ItemIndex();
  raw.LatitudeText = LatEdt->text().toStdString();
  raw.NorthSouthIndex = NSRGrp->ItemIndex();
  raw.DaylightIndex = DLSRGrp->ItemIndex();
  raw.PickedTime = TimePicker->Time();
  return raw;
}

void TForm1::ShowMessage(const std::string& text) {
  TNestedEventLoop nested;
  if (m_messageSink) {
    m_messageSink(text);
    return;
  }
  QMessageBox box(QMessageBox::NoIcon, QGuiApplication::applicationDisplayName(), Q(text),
                  QMessageBox::Ok, this);
  box.exec();
}

void TForm1::ClearReport() { Memo1->clear(); }

void TForm1::AppendReportLines(const std::vector<std::string>& lines) {
  for (const std::string& line : lines) {
    // A carriage return inside a line breaks it on the screen but leaves it one line of the
    // area; the text area would otherwise make two lines of it.
    Memo1->appendPlainText(Q(line).replace(QLatin1Char('\r'), QChar::LineSeparator));
  }
  // The newest line is brought into view, as the area's caret follows what is added.
  Memo1->moveCursor(QTextCursor::End);
  Memo1->ensureCursorVisible();
}

void TForm1::InvalidatePlot() { PBox->update(); }

int32_t TForm1::PlotWidth() const { return PBox->width(); }

int32_t TForm1::PlotHeight() const { return PBox->height(); }

void TForm1::SetImageCaption(const std::string& caption) { ImageLbl->setText(Q(caption)); }

int32_t TForm1::AnalemmaTypeIndex() const { return AnTypegrp->ItemIndex(); }

double TForm1::PickedDate() const { return DatePicker->Date(); }

// With a named zone, a time its clocks skip is the time after the change, as the report has it.
double TForm1::PickedTime() const {
  if (const std::optional<TNamedZoneReading> reading = NamedZoneReading()) {
    return reading->Time.ClockTime;
  }
  return TimePicker->Time();
}

int32_t TForm1::WindowWidth() const { return frameGeometry().width(); }

int32_t TForm1::WindowHeight() const { return frameGeometry().height(); }

}  // namespace zenthra::ui
