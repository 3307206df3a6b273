#include "app/Trace.h"

#include "core/CheckedFile.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

TraceWriter::TraceWriter(const std::string& path)
    : fd_(::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOCTTY, 0644))
{
    if (fd_ < 0)
        error_ = std::strerror(errno);
}

TraceWriter::~TraceWriter() { close(); }

void TraceWriter::write(const std::string& line)
{
    if (fd_ < 0 || !error_.empty())
        return;
    const std::string whole = line + '\n';
    error_ = core::writeAll(fd_, whole.data(), whole.size());
}

const std::string& TraceWriter::close()
{
    if (fd_ >= 0 && ::close(fd_) != 0 && error_.empty())
        error_ = std::strerror(errno);
    fd_ = -1;
    return error_;
}
