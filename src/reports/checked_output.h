// Qt's writers (QPdfWriter, QImage) onto the checked atomic writer: the document goes to a
// temporary file in the target's folder, every write is checked, and the file appears under its
// name only when it is complete; a failure names the system's reason and leaves no file.
#pragma once

#include "core/atomic_file.h"

#include <QIODevice>

#include <string>

class QImage;

namespace tavrel::reports {

// A write-only device over an AtomicFile. open() creates the temporary file (refusing a
// read-only target); commit() finishes it; a device closed or destroyed without commit()
// leaves the target as it was.
class CheckedFileDevice : public QIODevice {
public:
    explicit CheckedFileDevice(std::string target);
    ~CheckedFileDevice() override;

    // Opens for writing; false with the reason in error().
    bool openForWriting();
    // Syncs and renames over the target; false with the reason when this or any write failed.
    bool commit();
    // Drops everything written.
    void discard();
    // The first failure, "cannot write <target>: <reason>"; empty while none.
    std::string error() const { return file_.error(); }

    bool isSequential() const override { return true; }

protected:
    qint64 readData(char* data, qint64 maxSize) override;
    qint64 writeData(const char* data, qint64 size) override;

private:
    AtomicFile file_;
};

// Saves a picture (PNG) through the checked writer; false with the reason in `error`.
bool SaveImage(const QImage& image, const std::string& path, std::string* error, const char* format = "PNG");

}  // namespace tavrel::reports
