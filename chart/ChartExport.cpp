// SPDX-License-Identifier: MIT
#include "chart/ChartExport.h"

#include <QBuffer>
#include <QMarginsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QFontMetricsF>
#include <QPdfWriter>
#include <QSize>
#include <QSizeF>
#include <QString>
#include <QThreadPool>

#include <cmath>
#include <new>
#include <system_error>
#include <thread>
#include <utility>

#include "chart/ChartFrame.h"
#include "chart/PainterCanvas.h"
#include "chart/PngEncoding.h"
#include "chart/SvgCanvas.h"
#include "report/QtText.h"

namespace zenthra {

namespace {

// The PDF's page: the picture's pixels at 96 an inch, in points (72 an inch).
constexpr int kPdfPixelsPerInch = 96;
// 0.75 of a point to each pixel, so a picture 1600 by 1000 pixels becomes a page of 1200 by 750
// points.
constexpr double kPointsPerPixel = 72.0 / kPdfPixelsPerInch;

}  // namespace

const char* ChartFormatName(TChartFormat format) {
  switch (format) {
    case TChartFormat::Png: return "PNG";
    case TChartFormat::Svg: return "SVG";
    case TChartFormat::Pdf: return "PDF";
  }
  return "";
}

// The canvas lasts only for this call; beginning and ending the painter stays with the caller, as
// the image and PDF paths below do.
void PaintChart(QPainter& painter, const TChart& chart, TChartSize size) {
  TPainterCanvas canvas(painter);
  chart.Draw(canvas, size);
}

bool KeepOnePaintingThread(std::string& cause) {
  // A thread started and ended first: the pool's own start gives no sign of a thread that
  // could not be started, it only never runs the thread's task. The system keeps the ended
  // thread's stack for the next thread of its size, so the pool's thread right after finds it.
  try {
    std::thread([] {}).join();
  } catch (const std::system_error& e) {
    cause = "no thread can be started: " + e.code().message();
    return false;
  }
  QThreadPool* pool = QThreadPool::globalInstance();
  pool->setMaxThreadCount(1);
  pool->setExpiryTimeout(-1);
  pool->start([] {});
  return true;
}

QImage BlankChartImage(TChartSize size) {
  QImage image(static_cast<int>(std::lround(size.Width)), static_cast<int>(std::lround(size.Height)),
               QImage::Format_RGB32);
  if (!image.isNull()) image.fill(Qt::white);
  return image;
}

QImage ChartImage(const TChart& chart, TChartSize size, QImage blank) {
  const QSize pixels(static_cast<int>(std::lround(size.Width)),
                     static_cast<int>(std::lround(size.Height)));
  QImage image = !blank.isNull() && blank.size() == pixels &&
                         blank.format() == QImage::Format_RGB32
                     ? std::move(blank)
                     : BlankChartImage(size);
  if (image.isNull()) return image;
  QPainter painter(&image);
  PaintChart(painter, chart, size);
  return image;
}

void ReadyChartFonts(TChartSize size) {
  // The body's text, its bold and its smaller labels; the painter's and the SVG's metrics are
  // an image's.
  const TChartScale scale = ChartScaleOf(size);
  const QImage device(1, 1, QImage::Format_RGB32);
  const QString family = QString::fromLatin1(kChartFontFamily);
  for (const TChartFont& font : {TChartFont{scale.TextPx, false}, TChartFont{scale.TextPx, true},
                                 TChartFont{scale.TextPx * 0.88, false}}) {
    static_cast<void>(QFontMetricsF(ChartQFont(font, family), &device)
                          .horizontalAdvance(QStringLiteral("0123456789")));
  }
}

namespace {

bool MakeFileBytes(const TChart& chart, TChartFormat format, TChartSize size, QByteArray& bytes,
                   std::string& cause, QImage blank) {
  switch (format) {
    case TChartFormat::Png: {
      const QImage image = ChartImage(chart, size, std::move(blank));
      if (image.isNull()) {
        cause = "no image of that size can be made in this memory";
        return false;
      }
      // An image that is there has no PNG only when zlib runs out of memory.
      bytes = FastPngOf(image);
      if (bytes.isEmpty()) {
        cause = "no image of that size can be made in this memory";
        return false;
      }
      return true;
    }
    case TChartFormat::Svg: {
      TSvgCanvas canvas(size, chart.Title);
      chart.Draw(canvas, size);
      const std::string document = canvas.Document();
      bytes = QByteArray(document.data(), static_cast<qsizetype>(document.size()));
      return true;
    }
    case TChartFormat::Pdf: {
      QBuffer buffer(&bytes);
      if (!buffer.open(QIODevice::WriteOnly)) {
        cause = "the document could not be made";
        return false;
      }
      {
        QPdfWriter writer(&buffer);
        writer.setResolution(kPdfPixelsPerInch);
        writer.setPageSize(QPageSize(QSizeF(size.Width * kPointsPerPixel,
                                            size.Height * kPointsPerPixel),
                                     QPageSize::Point, QString(), QPageSize::ExactMatch));
        writer.setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Point);
        writer.setTitle(QStringOf(chart.Title));
        writer.setCreator(QStringLiteral("Zenthra"));
        QPainter painter;
        if (!painter.begin(&writer)) {
          cause = "the document could not be made";
          return false;
        }
        PaintChart(painter, chart, size);
        painter.end();
      }
      if (bytes.isEmpty()) {
        cause = "the document could not be made";
        return false;
      }
      return true;
    }
  }
  return false;
}

}  // namespace

bool ChartFileBytes(const TChart& chart, TChartFormat format, TChartSize size, QByteArray& bytes,
                    std::string& cause, QImage blank) {
  bytes.clear();
  // Qt reports memory it cannot get by std::bad_alloc (the PNG's rows, the PDF's pages).
  try {
    return MakeFileBytes(chart, format, size, bytes, cause, std::move(blank));
  } catch (const std::bad_alloc&) {
    bytes.clear();
    cause = format == TChartFormat::Png ? "no image of that size can be made in this memory"
                                        : "no document of that size can be made in this memory";
    return false;
  }
}

}  // namespace zenthra
