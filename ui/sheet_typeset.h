#pragma once

#include <QChar>
#include <QFont>
#include <QString>

class QPagedPaintDevice;
class QPaintDevice;
class QTextDocument;

namespace roadworks {

struct CalculationSheet;
struct JobSheet;

// Joins a name's or a number's characters on screen and on paper, so that a
// line breaks only where a formula may break; it shows nothing, and what is
// copied leaves it out.
inline constexpr QChar kWordJoiner(0x2060);

// The sheets' standard font at 10.5 pt, with every face that stands in for it.
QFont sheetFont();

// The one layout of a calculation sheet, on screen (device null) and on the
// page: the heading, a table 序号 | 项目 | 计算式 | 工程量 | 单位, the closing;
// every line as high as a line of `font`, a formula wrapping only after its
// operators.
void typesetSheet(QTextDocument &document, const CalculationSheet &sheet, const QFont &font,
                  const QPaintDevice *device);
// The job's: the cover on a page of its own, the 汇总 as tables from the
// next page, then each section's part under its heading as typesetSheet
// lays it out.
void typesetJob(QTextDocument &document, const JobSheet &sheet, const QFont &font, const QPaintDevice *device);

// The typeset document on A4 pages of `device`, 2 cm margins: every page
// headed with `head` over a rule and footed "第 x 页 共 y 页"; the pages the
// device is asked for, all when it names none. False when nothing could be
// painted on it.
bool printPages(QPagedPaintDevice &device, QTextDocument &document, const QString &head);

} // namespace roadworks
