// The large generated form that the fill benchmarks measure, and the plain
// loop they hold the filler against: one definition for every benchmark, so
// that their figures speak of the same page and the same floor.
#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>

namespace Scrivolt::LargeForm {

// Each group of the form is five elements, one of them a box to fill.
inline constexpr int ElementsPerGroup = 5;

// The stems of the boxes' names, repeated group after group.
const QStringList &names();

// The name of the box of one group: its stem and the group's number.
QString boxName(int group);

// The groups of the form, its boxes and their labels, without the form
// element around them.
QByteArray groups(int count);

// The plain loop as a function of one argument (the plan: the profile's
// values by field number, and the field of each name stem): the fastest
// fill there can be, the same walk, checks, writes and events as the filler,
// with each box's field looked up by its name alone.
QByteArray plainLoop();

// The field of each name stem, as the plain loop is told.
QJsonObject plainLoopFields();

} // namespace Scrivolt::LargeForm
