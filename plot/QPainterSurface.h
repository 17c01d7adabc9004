// SPDX-License-Identifier: MIT
// The plot box's drawing surface over a QPainter, and a plot box painted into an image.
#pragma once

#include <QColor>
#include <QImage>
#include <QPoint>
#include <QString>

#include "app/WindowState.h"
#include "plot/PlotPaint.h"
#include "plot/DrawSurface.h"
#include "app/ZenthraView.h"

class QPainter;

namespace zenthra {

// A family of the Debian fonts the build installs; the window passes its own font's family.
inline constexpr const char* kDefaultPlotFontFamily = "DejaVu Sans";

// Draws on a painter that is already active. The painter's state is saved on construction and
// restored on destruction, so nothing set here leaks to the painter's owner. Pixels follow the
// corner convention of the surface's callers: a box (x1, y1)-(x2, y2) covers x1 to x2 - 1 and
// y1 to y2 - 1; drawing is aliased, so colours stay exact.
class TQPainterSurface : public IDrawSurface {
 public:
  // The pen starts black and the brush white; the font is `fontFamily`, 9 points, not bold.
  explicit TQPainterSurface(QPainter& painter,
                            const QString& fontFamily = QString::fromLatin1(kDefaultPlotFontFamily));
  ~TQPainterSurface() override;
  TQPainterSurface(const TQPainterSurface&) = delete;
  TQPainterSurface& operator=(const TQPainterSurface&) = delete;

  void SetPenColor(TColor color) override;
  void SetBrushColor(TColor color) override;
  void SetFontColor(TColor color) override;
  void SetFontSize(int points) override;
  void SetFontBold(bool bold) override;

  void Rectangle(int32_t x1, int32_t y1, int32_t x2, int32_t y2) override;
  void Ellipse(int32_t x1, int32_t y1, int32_t x2, int32_t y2) override;
  void Arc(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t x3, int32_t y3, int32_t x4,
           int32_t y4) override;
  void MoveTo(int32_t x, int32_t y) override;
  void LineTo(int32_t x, int32_t y) override;
  void TextOut(int32_t x, int32_t y, const std::string& text) override;

 private:
  void UseShapePenAndBrush();

  QPainter& m_painter;
  QString m_fontFamily;
  QColor m_pen = Qt::black;
  QColor m_brush = Qt::white;
  QColor m_fontColor = Qt::black;
  int m_fontPoints = 9;
  bool m_fontBold = false;
  QPoint m_position;
};

// The window's face colour, with which the window system clears the plot box before a paint.
inline constexpr TColor kWindowFace{240, 240, 240};

// The sizes a picture of the plot box is painted at: the box's, and the window's outer size that
// the sun path's background rectangle reaches.
struct TPlotPicture {
  int32_t PlotWidth = 0;
  int32_t PlotHeight = 0;
  int32_t WindowWidth = 0;
  int32_t WindowHeight = 0;
};

// The plot box painted from a plot state and the sun path's samples: an image of the picture's
// box size cleared to `background`, then PBoxPaint through a TQPainterSurface; a null image when
// the size allows none. A sampling's failure passes to the caller after the hours before it are
// painted.
QImage PaintPlotImage(const TPlotState& plot, const TSunPathSamples& sunPath,
                      const TPlotPicture& picture,
                      const QString& fontFamily = QString::fromLatin1(kDefaultPlotFontFamily),
                      TColor background = kWindowFace);

// The plot box as the window paints it: an image of view.PlotWidth() x view.PlotHeight() pixels
// cleared to `background`, then PBoxPaint through a TQPainterSurface. Needs a QGuiApplication
// (fonts). Errors of the computation pass to the caller.
QImage PaintPlotImage(TZenthraState& state, const IZenthraView& view,
                      const QString& fontFamily = QString::fromLatin1(kDefaultPlotFontFamily),
                      TColor background = kWindowFace);

}  // namespace zenthra
