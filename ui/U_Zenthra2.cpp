// SPDX-License-Identifier: MIT
#include "ui/U_Zenthra2.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCompleter>
#include <QDesktopServices>
#include <QDoubleSpinBox>
#include <QFileDialog>
#include <QFrame>
#include <QGuiApplication>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QTextDocument>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QRegularExpressionValidator>
#include <QScreen>
#include <QSignalBlocker>
#include <QStyle>
#include <QTimeZone>
#include <QTimer>
#include <QUrl>

#include <memory>
#include <utility>

#include "app/ClockImport.h"
#include "app/CoordinateEntry.h"
#include "app/Observation.h"
#include "app/WindowDefaults.h"
#include "app/ZoneList.h"
#include "core/DateSerial.h"
#include "core/HorizonProfile.h"
#include "core/PreciseSun.h"
#include "core/Units.h"
#include "plot/Analemma.h"
#include "plot/PlotPaint.h"
#include "plot/QPainterSurface.h"
#include "report/QtText.h"
#include "report/SunReport.h"
#include "report/TimeText.h"
#include "ui/Application.h"
#include "ui/ChartWindow.h"
#include "ui/TableWindow.h"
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

// The colour of a coordinate's reason under its field.
constexpr QRgb kReasonRed = 0xB00000;
constexpr int kReasonFontPixels = 10;
// The shadow field's text: up to six whole digits and three decimals, with the regional
// separator or a point.
constexpr int kShadowDecimals = 3;

// The import's line for a system zone that no entry has the offset of and that Qt knows by no
// name: the zone stays as it was, and says so.
std::string NoZoneForTheSystemLine(int32_t biasMinutes) {
  return "The system's time zone, UTC" + OffsetText(-biasMinutes * kWholeSecondsPerMinute) +
         ", is no entry of the list and has no zone name: the time zone is left as it was";
}

QLabel* FixedLabel(QWidget* parent, const char* name, const QString& text) {
  auto* label = new QLabel(text, parent);
  label->setObjectName(QStringOf(name));
  return label;
}

// The three forms a coordinate field reads, as its tooltip shows them with the regional decimal
// separator: "52 31 12", "52 31.2", "52.52" for a latitude.
QString CoordinateFormsTip(TCoordinateKind kind, const std::string& dp) {
  const bool latitude = kind == TCoordinateKind::Latitude;
  const QString sep = QStringOf(dp);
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
  setWindowTitle(QStringOf(kFormCaption));
  setWindowIcon(QIcon(QStringLiteral(":/icons/zenthra.png")));
  QFont font;
  QStringList families;
  for (const char* family : kWindowFontFamilies) families << QStringOf(family);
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
  if (memory.LatitudeText) LatEdt->setText(QStringOf(*memory.LatitudeText));
  if (memory.NorthSouthIndex) NSRGrp->SetItemIndexWithoutClick(*memory.NorthSouthIndex);
  if (memory.LongitudeText) LongEdt->setText(QStringOf(*memory.LongitudeText));
  if (memory.EastWestIndex) EWRGrp->SetItemIndexWithoutClick(*memory.EastWestIndex);
  if (memory.PlaceName) m_placeSearch->ShowPlace(QStringOf(*memory.PlaceName));
  if (memory.DaylightIndex) DLSRGrp->SetItemIndexWithoutClick(*memory.DaylightIndex);
  if (memory.ZoneEntry) m_startZoneEntry = *memory.ZoneEntry;
  if (memory.ZoneName) m_startZoneName = QByteArray::fromStdString(*memory.ZoneName);
  if (memory.Precise) PreciseBox->setChecked(*memory.Precise);
  if (memory.ElevationMetres) ElevationEdt->setValue(*memory.ElevationMetres);
  m_state.Observer.ElevationMetres = ElevationEdt->value();
  if (memory.ShadowHeightMetres) {
    ShadowEdt->setText(
        QStringOf(DecimalText(*memory.ShadowHeightMetres, kShadowDecimals,
                      m_state.Regional.DecimalSeparator)));
  }
  m_state.ShadowHeight = ShadowHeightOfField();
  // A profile that no longer reads is let go without a word: the window starts without it.
  if (memory.HorizonFile) ApplyHorizonFile(QStringOf(*memory.HorizonFile), false);
  // A decimal text remembered with its minus sign is on its side whatever choice was stored.
  ShowSideOfText(LatEdt, NSRGrp, TCoordinateKind::Latitude);
  ShowSideOfText(LongEdt, EWRGrp, TCoordinateKind::Longitude);
  ApplyModelChoice();
  if (memory.AnalemmaTypeIndex) AnTypegrp->SetItemIndexWithoutClick(*memory.AnalemmaTypeIndex);
  m_tableClock = memory.TableClockIndex;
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
  if (!PlaceName().isEmpty()) memory.PlaceName = Utf8Of(PlaceName());
  const QByteArray named = NamedZoneId();
  if (!named.isEmpty()) {
    memory.ZoneName = named.toStdString();
  } else if (TzBox->currentIndex() >= 0) {
    memory.ZoneEntry = TzBox->currentIndex();
  }
  memory.DaylightIndex = m_zoneField->UserDaylightIndex();
  memory.Precise = PreciseBox->isChecked();
  memory.ElevationMetres = ElevationEdt->value();
  memory.ShadowHeightMetres = ShadowHeightOfField();
  memory.AnalemmaTypeIndex = AnTypegrp->ItemIndex();
  // Wayland tells no window where it stands, nor lets it choose.
  if (QGuiApplication::platformName() != QLatin1String("wayland")) {
    const QPoint corner = frameGeometry().topLeft();
    memory.Position = TScreenPoint{corner.x(), corner.y()};
  }
  memory.TableClockIndex = m_tableClock;
  if (!m_horizonFile.isEmpty()) memory.HorizonFile = Utf8Of(m_horizonFile);
  DropUnusable(memory);
  return memory;
}

void TForm1::SetPlaceName(const QString& name) { m_placeSearch->SetPlaceName(name); }

QString TForm1::PlaceName() const { return m_placeSearch->PlaceName(); }

TForm1::~TForm1() {
  // The controls are destroyed after this form's own part, by QWidget: a field that loses the
  // focus then (the zone or the place field ends its editing) must reach no handler of a form
  // that is gone.
  QObject::disconnect(this);
  for (QObject* control : findChildren<QObject*>()) control->disconnect(this);
}

void TForm1::SetMessageSink(TShowMessage sink) {
  m_messageSink = std::move(sink);
  if (m_chartWindow != nullptr) m_chartWindow->SetMessageSink(m_messageSink);
  if (m_tableWindow != nullptr) m_tableWindow->SetMessageSink(m_messageSink);
}

void TForm1::CreateControls() {
  // In tab order, which the focus chain follows, then the controls that take no focus; each
  // with its parent, place and size, then its text and settings.
  CreateButtonsReportAndPanel();
  CreatePlaceControls();
  CreateDateTimeAndZoneControls();
  CreateModelControls();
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
  for (const char* line : kVersionNotes) Memo1->appendPlainText(QStringOf(line));
  Memo1->moveCursor(QTextCursor::Start);

  AnalemmaBtn = new QPushButton(QStringLiteral("&Analemma"), this);
  AnalemmaBtn->setObjectName(QStringLiteral("AnalemmaBtn"));
  AnalemmaBtn->setGeometry(520, 16, 75, 25);

  // The charts' window, opened from the free top right corner beside "Analemma".
  ChartsBtn = new QPushButton(QStringLiteral("C&harts..."), this);
  ChartsBtn->setObjectName(QStringLiteral("ChartsBtn"));
  ChartsBtn->setGeometry(608, 16, 75, 25);

  // The table window, from the free room beside "Charts...".
  TableBtn = new QPushButton(QStringLiteral("&Table..."), this);
  TableBtn->setObjectName(QStringLiteral("TableBtn"));
  TableBtn->setGeometry(696, 16, 75, 25);

  Panel1 = new QFrame(this);
  Panel1->setObjectName(QStringLiteral("Panel1"));
  Panel1->setGeometry(24, 16, 465, 257);
  Panel1->setFrameStyle(QFrame::Panel | QFrame::Raised);
  Panel1->setLineWidth(1);
}

void TForm1::CreatePlaceControls() {
  // The place search, in the free room beside "Compute Sunrise/Sunset", above the report area's
  // right part.
  m_placeSearch = new TPlaceSearch(this);
  Label6 = m_placeSearch->Caption();
  PlaceEdt = m_placeSearch->Field();
  m_placeSearch->OnChoose = [this](const TPlace& place) { ChoosePlace(place); };
  m_placeSearch->OnMessage = [this](const std::string& text) { ShowMessage(text); };


  Label2 = FixedLabel(Panel1, "Label2", QStringLiteral("Longitude (D M S)"));
  PlaceAutoSizeLabel(Label2, 32, 84, 86, 13);

  LongEdt = new QLineEdit(QStringOf(kDefaultLongitudeText), Panel1);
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

  LatEdt = new QLineEdit(QStringOf(kDefaultLatitudeText), Panel1);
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

  const QLocale regionalLocale(QStringOf(m_state.Regional.LocaleName));
  DatePicker = new TDatePicker(Panel1);
  DatePicker->setObjectName(QStringLiteral("DatePicker"));
  DatePicker->setGeometry(32, 140, 97, 21);
  DatePicker->setLocale(regionalLocale);
  DatePicker->setDisplayFormat(QStringOf(m_state.Regional.ShortDateFormat));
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
  TimePicker->setDisplayFormat(QStringOf(m_state.Regional.LongTimeFormat));
  TimePicker->SetTime(kDefaultClockTime);

  DLSRGrp = new TRadioGroup(QStringOf(kDaylightCaption),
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
  for (const char* entry : kTimeZoneEntries) TzBox->addItem(QStringOf(entry));
  TzBox->setCurrentIndex(kStoredZoneIndex);
  m_zoneField = new TNamedZoneField(TzBox, DLSRGrp, DatePicker, TimePicker,
                                    m_state.Regional.DecimalSeparator, this);

  GetSystimeBtn = new QPushButton(QStringLiteral("Set date/time to &now"), Panel1);
  GetSystimeBtn->setObjectName(QStringLiteral("GetSystimeBtn"));
  GetSystimeBtn->setGeometry(32, 216, 217, 25);
}

void TForm1::CreateModelControls() {
  const QLocale regionalLocale(QStringOf(m_state.Regional.LocaleName));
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

  // The skyline's file, between the box and the elevation's caption, open with the field; the
  // button that clears it beside the field.
  HorizonBtn = new QPushButton(QStringLiteral("Hori&zon..."), Panel1);
  HorizonBtn->setObjectName(QStringLiteral("HorizonBtn"));
  HorizonBtn->setGeometry(344, 43, 89, 21);
  HorizonBtn->setToolTip(QStringLiteral(
      "A horizon profile: lines of azimuth and altitude in degrees, or PVGIS's horizon CSV or "
      "JSON. The sun then appears and disappears behind it."));
  HorizonBtn->setEnabled(false);
  HorizonClearBtn = new QPushButton(QStringLiteral("\u00d7"), Panel1);
  HorizonClearBtn->setObjectName(QStringLiteral("HorizonClearBtn"));
  HorizonClearBtn->setGeometry(437, 80, 21, 21);
  HorizonClearBtn->setToolTip(QStringLiteral("No horizon profile"));
  HorizonClearBtn->setEnabled(false);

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
      separators += QLatin1Char('|') +
                    QRegularExpression::escape(QStringOf(m_state.Regional.DecimalSeparator));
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

  StaticText1 = new TStaticText(QStringOf(m_settings.CreditText), this);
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
  // hemisphere, the model with the elevation, the skyline's file and its clearing and the shadow
  // (passed over while they are disabled), the date, the zone, the daylight saving (passed over under a named zone) and the
  // time, the buttons below them and the place beside the last; then the report area and the
  // analemma's column. The credit line and the labels take no focus.
  StaticText1->setFocusPolicy(Qt::NoFocus);
  QWidget* const order[] = {LatEdt,     NSRGrp,       LongEdt,   EWRGrp,        PreciseBox,
                            ElevationEdt, HorizonBtn, HorizonClearBtn, ShadowEdt, DatePicker,
                            TzBox,        DLSRGrp,
                            TimePicker, GetSystimeBtn, ShowBtn,  PlaceEdt,      Memo1,
                            AnalemmaBtn, ChartsBtn,   TableBtn,     AnTypegrp};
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
    if (m_userEventDepth == 0) {
      ChartsFollowInputs();
      TableFollowInputs();
    }
  };
}

void TForm1::WireEvents() {
  connect(ShowBtn, &QPushButton::clicked, this,
          UserEvent(&TForm1::ShowBtnClick, TOutputCause::Button));
  connect(AnalemmaBtn, &QPushButton::clicked, this,
          UserEvent(&TForm1::AnalemmaBtnClick, TOutputCause::Button));
  connect(ChartsBtn, &QPushButton::clicked, this, UserEvent(&TForm1::ChartsBtnClick));
  connect(TableBtn, &QPushButton::clicked, this, UserEvent(&TForm1::TableBtnClick));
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
  connect(m_zoneField->Completer(), qOverload<const QString&>(&QCompleter::activated), this,
          UserEvent(&TForm1::TzBoxTypingEnd));
  connect(GetSystimeBtn, &QPushButton::clicked, this, UserEvent(&TForm1::GetSystimeBtnClick));
  connect(PreciseBox, &QCheckBox::toggled, this, UserEvent(&TForm1::PreciseBoxClick));
  connect(ElevationEdt, &QDoubleSpinBox::valueChanged, this,
          UserEvent(&TForm1::ElevationEdtChange));
  connect(ShadowEdt, &QLineEdit::textChanged, this, UserEvent(&TForm1::ShadowEdtChange));
  connect(HorizonBtn, &QPushButton::clicked, this, UserEvent(&TForm1::HorizonBtnClick));
  connect(HorizonClearBtn, &QPushButton::clicked, this,
          UserEvent(&TForm1::HorizonClearBtnClick));
  // The place search offers places as the user types (not as code sets its text), chooses one
  // taken from the list, and looks the text up on Enter.
  connect(PlaceEdt, &QLineEdit::textEdited, this, UserEvent([this] { m_placeSearch->Typed(); }));
  connect(PlaceEdt, &QLineEdit::returnPressed, this,
          UserEvent([this] { m_placeSearch->Enter(); }));
  connect(m_placeSearch->Completer(), qOverload<const QString&>(&QCompleter::activated), this,
          [this](const QString& label) {
            UserEvent([this, label] { m_placeSearch->Choose(label); })();
          });
  StaticText1->OnClick = [this] { RunHandler([this] { StaticText1Click(); }); };
  PBox->OnPaint = [this](QPainter& painter) { PBoxPaint(painter); };
}

// ---------------------------------------------------------------------------------------------
// Event handlers

void TForm1::ShowBtnClick() {
  m_zoneField->ShowDaylight();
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
    c.Reason->setText(QStringOf(CoordinateMessageOf(c.Kind, fault)));
    c.Reason->setVisible(fault != TCoordinateFault::None);
    readable = readable && fault == TCoordinateFault::None;
  }
  return readable || m_outputCause == TOutputCause::Button;
}

void TForm1::ShowSideOfText(const QLineEdit* field, TRadioGroup* sides, TCoordinateKind kind) {
  if (const std::optional<int32_t> side =
          SideOfMinusSign(Utf8Of(field->text()), kind, m_state.Regional.DecimalSeparator)) {
    sides->SetItemIndexWithoutClick(*side);
  }
}

void TForm1::TakeSideChosen(QLineEdit* field, const TRadioGroup* sides, TCoordinateKind kind) {
  const std::optional<std::string> text = TextOnSideChosen(
      Utf8Of(field->text()), sides->ItemIndex(), kind, m_state.Regional.DecimalSeparator);
  if (!text) return;
  // Without the field's change handler: the one output follows the choice.
  const QSignalBlocker quiet(field);
  field->setText(QStringOf(*text));
}

void TForm1::FormActivate() {
  m_state.Tag = 1;
  DatePicker->SetDate(m_clock->LocalNow());
  // The zone remembered, or the default entry; a named zone Qt no longer knows is the default.
  if (m_startZoneName.isEmpty() || !ChooseNamedZone(m_startZoneName)) {
    m_zoneField->Select(m_startZoneEntry);
  }
  // Double buffering: Qt draws every widget off screen and shows it in one piece already.
  ApplyFirstActivation(m_state, PBox->width(), PBox->height());
  m_state.Tag = 0;
}

void TForm1::AnalemmaBtnClick() {
  m_zoneField->ShowDaylight();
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
  m_placeSearch->ForgetPlaceName();
  TakeSideChosen(LatEdt, NSRGrp, TCoordinateKind::Latitude);
  TakeSideChosen(LongEdt, EWRGrp, TCoordinateKind::Longitude);
  PlotLastClick();
}

void TForm1::LatEdtChange() {
  m_placeSearch->ForgetPlaceName();
  ShowSideOfText(LatEdt, NSRGrp, TCoordinateKind::Latitude);
  PlotLastClick();
}

std::optional<double> TForm1::ShadowHeightOfField() const {
  return ShadowHeightOfText(Utf8Of(ShadowEdt->text()), m_state.Regional.DecimalSeparator);
}

void TForm1::HorizonBtnClick() {
  QFileDialog dialog(this, QStringLiteral("Horizon profile"));
  dialog.setFileMode(QFileDialog::ExistingFile);
  dialog.setNameFilters({QStringLiteral("Horizon profiles (*.txt *.csv *.json)"),
                         QStringLiteral("All files (*)")});
  if (!m_horizonFile.isEmpty()) dialog.selectFile(m_horizonFile);
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return;
  ApplyHorizonFile(dialog.selectedFiles().front(), true);
  PlotLastClick();
}

void TForm1::HorizonClearBtnClick() {
  ApplyHorizonFile(QString(), false);
  PlotLastClick();
}

void TForm1::ApplyHorizonFile(const QString& path, bool tell) {
  std::shared_ptr<const THorizonProfile> profile;
  if (!path.isEmpty()) {
    try {
      profile = std::make_shared<const THorizonProfile>(ReadHorizonProfile(Utf8Of(path)));
    } catch (const THorizonError& error) {
      if (tell) ShowMessageBox(TMessageIcon::Warning, error.what(), this, m_messageSink);
      return;
    }
  }
  m_horizonFile = profile ? path : QString();
  m_state.Observer.Horizon = profile;
  const QString name = profile ? QStringOf(profile->Name()) : QString();
  HorizonBtn->setText(name.isEmpty() ? QStringLiteral("Hori&zon...")
                                     : HorizonBtn->fontMetrics().elidedText(
                                           name, Qt::ElideMiddle, HorizonBtn->width() - 10));
  HorizonBtn->setToolTip(profile ? QStringLiteral("Horizon profile: ") + m_horizonFile
                                 : QStringLiteral("A horizon profile: lines of azimuth and "
                                                  "altitude in degrees, or PVGIS's horizon CSV "
                                                  "or JSON. The sun then appears and "
                                                  "disappears behind it."));
  HorizonClearBtn->setEnabled(PreciseBox->isChecked() && profile != nullptr);
}

void TForm1::ShadowEdtChange() {
  // Only a new height repeats the output: "3" and "3.0" ask for the same shadow.
  const std::optional<double> height = ShadowHeightOfField();
  if (height == m_state.ShadowHeight) return;
  m_state.ShadowHeight = height;
  PlotLastClick();
}



void TForm1::ChoosePlace(const TPlace& place) {
  // The coordinates in decimal degrees, the sides by the hemispheres; set without their change
  // handlers, each of which would give an output (and the longitude's a zone guess) of its own.
  const TPlaceCoordinates at = PlaceCoordinatesOf(place, m_state.Regional.DecimalSeparator);
  {
    const QSignalBlocker latitude(LatEdt);
    const QSignalBlocker longitude(LongEdt);
    LatEdt->setText(QStringOf(at.LatitudeText));
    LongEdt->setText(QStringOf(at.LongitudeText));
  }
  NSRGrp->SetItemIndexWithoutClick(at.NorthSouthIndex);
  EWRGrp->SetItemIndexWithoutClick(at.EastWestIndex);
  const QString label = PlaceLabel(place);
  // The place's own zone by its name. Where the data names none (or one Qt does not know), the
  // entry its longitude gives, as a typed longitude guesses it, also over the named zone of the
  // place before, which is not this place's; the report says so.
  const std::vector<std::string> notes = PlaceZoneNotes(
      Utf8Of(label),
      m_zoneField->ChooseForPlace(place.Zone.toUtf8(), static_cast<long double>(place.Longitude)));
  m_placeSearch->ShowPlace(label);
  // One output for the place, as the clock import gives one; its note after it.
  try {
    PlotLastClick();
  } catch (...) {
    if (!notes.empty()) AppendReportLines(notes);
    throw;
  }
  if (!notes.empty()) AppendReportLines(notes);
}

bool TForm1::PlacesLoaded() const { return m_placeSearch->PlacesLoaded(); }

QString TForm1::PlaceDataError() const { return m_placeSearch->PlaceDataError(); }

void TForm1::LongEdtExit() {
  m_placeSearch->ForgetPlaceName();
  ShowSideOfText(LongEdt, EWRGrp, TCoordinateKind::Longitude);
  // Signed as the input gathering signs it, so that a typed minus sign does not turn the
  // hemisphere round for the guess while the report keeps the chosen one. A named zone chosen
  // by its name, a place or the clock import stays: the guess never replaces it.
  const std::optional<long double> longitude = TypedLongitude(
      Utf8Of(LongEdt->text()), EWRGrp->ItemIndex(), m_state.Regional.DecimalSeparator);
  if (longitude && *longitude != m_state.Input.Longitude) {
    m_zoneField->GuessFromLongitude(*longitude);
  }
  PlotLastClick();
}

void TForm1::StaticText1Click() {
  // Only a web page is opened, through the desktop's handler for it; no other kind of address
  // and never a command.
  const QUrl address(QStringOf(m_settings.WebPageAddress), QUrl::StrictMode);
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
  if (const QByteArray named = m_zoneField->ChosenId(); !named.isEmpty()) {
    const TPickedNow now = PickedNowOn(named, m_clock->UtcNowMilliseconds());
    TimePicker->SetTime(now.Time);
    DatePicker->SetDate(now.Date);
    PlotLastClick();
    return;
  }
  if (!m_clock->HasTimeZoneInfo()) {
    AppendReportLines({"", kNoTimeZoneInfoLine});
    return;
  }
  TClockImport import = ClockImportOf(m_clock->DaylightInEffect(), m_clock->DaylightBiasMinutes(),
                                      m_clock->BiasMinutes(), m_settings.FeedbackAddress);
  std::vector<std::string>& messages = import.Lines;
  // The daylight-saving choice first, without the choice's own click (a report now would still
  // show the zone, the time and the date from before the import): the zone chosen next may be
  // a named one, which shows its own and keeps this one for the entries.
  if (import.DaylightIndex) m_zoneField->SetUserDaylightIndex(*import.DaylightIndex);
  // Where no entry has the standard offset, the system's zone by its name, whose own offsets
  // then apply.
  if (import.ZoneEntry) {
    m_zoneField->Select(*import.ZoneEntry);
  } else if (const QByteArray system = QByteArray::fromStdString(m_clock->ZoneId());
             ChooseNamedZone(system)) {
    m_zoneField->MarkImported(system);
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
  const TZoneTyping typed = m_zoneField->TakeTyped();
  if (typed.Chosen) {
    ShowBtnClick();
  } else if (typed.Refusal) {
    ShowMessage(*typed.Refusal);
  }
}

bool TForm1::ChooseNamedZone(const QByteArray& ianaId) { return m_zoneField->Choose(ianaId); }

QByteArray TForm1::NamedZoneId() const { return m_zoneField->Id(); }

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
  HorizonBtn->setEnabled(precise);
  HorizonClearBtn->setEnabled(precise && !m_horizonFile.isEmpty());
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
  const std::optional<TObservation> observation = ControlsObservation();
  if (!observation) return std::nullopt;
  return ChartRequestOf(*observation);
}

std::optional<TObservation> TForm1::ControlsObservation() const {
  const TRawInputs raw = ReadRawInputs();
  return ObservationOfControls(raw, m_state.Regional.DecimalSeparator,
                               NamedZoneClock(raw).value_or(TZoneClock{}), ChosenPlaceName(),
                               m_state.Observer, m_state.Model);
}

void TForm1::TableBtnClick() {
  // One window, made once and kept when closed, as the charts' is.
  if (m_tableWindow == nullptr) {
    m_tableWindow = new TTableWindow(m_state.Regional, this);
    m_tableWindow->SetMessageSink(m_messageSink);
    if (m_tableClock) m_tableWindow->SetClock(static_cast<TClockFace>(*m_tableClock));
    m_tableWindow->OnPickDate = [this](double serial) { PickDate(serial); };
    m_tableWindow->OnClockChosen = [this](TClockFace face) {
      m_tableClock = static_cast<int32_t>(face);
    };
  }
  m_tableWindow->Follow(ControlsObservation());
  m_tableWindow->show();
  m_tableWindow->raise();
  m_tableWindow->activateWindow();
}

void TForm1::TableFollowInputs() {
  if (m_tableWindow == nullptr || !m_tableWindow->isVisible()) return;
  std::optional<TObservation> observation;
  try {
    observation = ControlsObservation();
  } catch (const std::exception&) {
    // Inputs the outputs cannot read either: their own handler has shown why.
  }
  m_tableWindow->Follow(std::move(observation));
}

void TForm1::PickDate(double dateSerial) {
  if (DatePicker->Date() == dateSerial) return;
  DatePicker->SetDate(dateSerial);
  if (DatePicker->OnChange) DatePicker->OnChange();
}

std::optional<TZoneClock> TForm1::NamedZoneClock(const TRawInputs& raw) const {
  // A zone chosen by its IANA name: its own clock over the picked date's year, each date's offset
  // and daylight saving as they apply.
  if (!raw.NamedZone) return std::nullopt;
  return YearClockOf(QTimeZone(QByteArray::fromStdString(raw.NamedZone->Name)), raw.PickedDate);
}

// A place chosen by its name is named by it, as the command line's --city names its place.
std::string TForm1::ChosenPlaceName() const { return Utf8Of(PlaceName()); }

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
    m_placeSearch->LoadSoon();
  }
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
  if (std::optional<TNamedZoneReading> reading = m_zoneField->Reading()) {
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
  ShowMessageBox(TMessageIcon::None, text, this, m_messageSink);
}

void TForm1::ClearReport() { Memo1->clear(); }

void TForm1::AppendReportLines(const std::vector<std::string>& lines) {
  for (const std::string& line : lines) {
    // A carriage return inside a line breaks it on the screen but leaves it one line of the
    // area; the text area would otherwise make two lines of it.
    Memo1->appendPlainText(QStringOf(line).replace(QLatin1Char('\r'), QChar::LineSeparator));
  }
  // The newest line is brought into view, as the area's caret follows what is added.
  Memo1->moveCursor(QTextCursor::End);
  Memo1->ensureCursorVisible();
}

void TForm1::InvalidatePlot() { PBox->update(); }

int32_t TForm1::PlotWidth() const { return PBox->width(); }

int32_t TForm1::PlotHeight() const { return PBox->height(); }

void TForm1::SetImageCaption(const std::string& caption) { ImageLbl->setText(QStringOf(caption)); }

int32_t TForm1::AnalemmaTypeIndex() const { return AnTypegrp->ItemIndex(); }

double TForm1::PickedDate() const { return DatePicker->Date(); }

// With a named zone, a time its clocks skip is the time after the change, as the report has it.
double TForm1::PickedTime() const {
  if (const std::optional<TNamedZoneReading> reading = m_zoneField->Reading()) {
    return reading->Time.ClockTime;
  }
  return TimePicker->Time();
}

int32_t TForm1::WindowWidth() const { return frameGeometry().width(); }

int32_t TForm1::WindowHeight() const { return frameGeometry().height(); }

}  // namespace zenthra::ui
