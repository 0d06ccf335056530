/*
 * Turns the cause of a failed update download into one translated line for the user. Causes that
 * carry figures are built by sizeOutOfRange and noSpace, the others by the plain constructor, and
 * text() picks the sentence and formats the figures in the interface language.
 */
#include "tavrimelappupdatefailure.h"

#include "tavrimelappupdater.h"

#include "kivappcommon/kivappfunctions.h"

#include <QLocale>

#include <algorithm>

namespace TavrimelApp {

namespace {

constexpr qint64 BytesPerMegabyte = 1024 * 1024;

// Asked for anew at each use, so numbers follow the language of the interface and not that of the
// system.
QLocale interfaceLocale()
{
    return QLocale(getAppLangCode(getAppLang()));
}

// In tenths of a megabyte, a need rounded up and free space rounded down, so that a need never
// reads as fitting into what is free; a whole number without its ".0".
QString megabytes(qint64 bytes, bool roundUp)
{
    // A negative size counts as 0. For 1100000 bytes, one whole megabyte gives 10 tenths and the
    // remaining 51424 bytes give one more when rounded up, none when rounded down: 1.1 needed, but
    // 1 free.
    const qint64 whole = std::max<qint64>(bytes, 0);
    // Split so that no size a disk reports can overflow.
    const qint64 tenths = whole / BytesPerMegabyte * 10
                          + (whole % BytesPerMegabyte * 10 + (roundUp ? BytesPerMegabyte - 1 : 0)) / BytesPerMegabyte;
    const QLocale locale = interfaceLocale();
    if (tenths % 10 == 0)
        return locale.toString(tenths / 10);
    return locale.toString(static_cast<double>(tenths) / 10.0, 'f', 1);
}

} // namespace

TavrimelAppUpdateFailure::TavrimelAppUpdateFailure(Cause cause)
    : m_cause(cause)
{
}

// m_needed holds the announced size here, so text() reads it differently for each cause.
TavrimelAppUpdateFailure TavrimelAppUpdateFailure::sizeOutOfRange(qint64 announced)
{
    TavrimelAppUpdateFailure failure(SizeOutOfRange);
    failure.m_needed = announced;
    return failure;
}

TavrimelAppUpdateFailure TavrimelAppUpdateFailure::noSpace(qint64 needed, qint64 available)
{
    TavrimelAppUpdateFailure failure(NoSpace);
    failure.m_needed = needed;
    failure.m_available = available;
    return failure;
}

QString TavrimelAppUpdateFailure::text() const
{
    // There is no default branch, so a compiler can warn when a new cause has no text.
    switch (m_cause) {
    case None: break;
    case BadAddress: return tr("The update's download address is not valid.");
    case SizeOutOfRange:
        // The announced size is shown in plain bytes, since megabytes() would turn a negative or
        // tiny value into 0.
        return tr("The update's announced size, %1 bytes, is not between 1 byte and %2 MB.")
            .arg(interfaceLocale().toString(m_needed), megabytes(TavrimelAppOtaInfo::MaxFileSize, false));
    case NoSpace:
        return tr("Not enough free space in the download folder: %1 MB needed, %2 MB free.")
            .arg(megabytes(m_needed, true), megabytes(m_available, false));
    case FolderUnusable: return tr("The download folder cannot be written to.");
    case WriteFailed: return tr("Writing the update to the download folder failed.");
    case Interrupted: return tr("The download from the update server did not complete.");
    case NotAsAnnounced: return tr("The downloaded file does not match the announced update.");
    }
    return QString();
}

} // namespace TavrimelApp
