/*
 * Adapts AtomicFile to a QIODevice so that Qt writers can stream into it unbuffered. Commit and
 * discard both close the device before finishing or dropping the file, and destruction discards.
 * Images are first encoded in memory and then written in one atomic call.
 */
#include "reports/checked_output.h"

#include <QBuffer>
#include <QByteArray>
#include <QImage>

namespace tavrel::reports {

CheckedFileDevice::CheckedFileDevice(std::string target) : file_(std::move(target)) {}

CheckedFileDevice::~CheckedFileDevice() { discard(); }

bool CheckedFileDevice::openForWriting() {
    if (!file_.open()) return false;
    // Unbuffered mode hands each write straight to writeData, so a failure surfaces at that write
    // rather than at close.
    return QIODevice::open(QIODevice::WriteOnly | QIODevice::Unbuffered);
}

bool CheckedFileDevice::commit() {
    if (isOpen()) QIODevice::close();
    return file_.commit();
}

void CheckedFileDevice::discard() {
    if (isOpen()) QIODevice::close();
    file_.discard();
}

// Reads always fail because the device is write-only.
qint64 CheckedFileDevice::readData(char*, qint64) { return -1; }

qint64 CheckedFileDevice::writeData(const char* data, qint64 size) {
    // Returning -1 lets the Qt writer see the failure, and the device's error string carries the
    // file's reason.
    if (!file_.write(std::string_view(data, static_cast<std::size_t>(size)))) {
        setErrorString(QString::fromStdString(file_.error()));
        return -1;
    }
    return size;
}

bool SaveImage(const QImage& image, const std::string& path, std::string* error, const char* format) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // Encoding into memory first means an encoding failure never touches the target path.
    if (!image.save(&buffer, format)) {
        if (error) *error = "cannot write " + path + ": the picture could not be encoded";
        return false;
    }
    return writeFileAtomically(path, std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())), error);
}

}  // namespace tavrel::reports
