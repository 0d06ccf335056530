#pragma once

#include <QCoreApplication>
#include <QString>

namespace TavrimelApp {

// Why a download of the installer did not give a verified file, as the downloader knows it, and
// the line that says so to the user.
class TavrimelAppUpdateFailure
{
    Q_DECLARE_TR_FUNCTIONS(TavrimelApp::TavrimelAppUpdateFailure)

public:
    enum Cause {
        None,
        BadAddress,
        SizeOutOfRange,
        NoSpace,
        FolderUnusable,
        WriteFailed,
        Interrupted,
        NotAsAnnounced,
    };

    TavrimelAppUpdateFailure() = default;
    explicit TavrimelAppUpdateFailure(Cause cause);
    static TavrimelAppUpdateFailure sizeOutOfRange(qint64 announced);
    static TavrimelAppUpdateFailure noSpace(qint64 needed, qint64 available);

    Cause cause() const { return m_cause; }
    // One line in the interface language; empty for None.
    QString text() const;

private:
    Cause m_cause = None;
    qint64 m_needed = 0;
    qint64 m_available = 0;
};

} // namespace TavrimelApp
