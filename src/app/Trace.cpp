/*
 * Appends lines to one output file until something fails; the first reason sticks and turns later
 * writes into no-ops.
 */
#include "app/Trace.h"

TraceWriter::TraceWriter(const std::string& path) : file_(path), error_(file_.error()) {}

void TraceWriter::write(const std::string& line)
{
    if (!file_.isOpen() || !error_.empty())
        return;
    error_ = file_.write(line + '\n');
}

const std::string& TraceWriter::close()
{
    if (std::string why = file_.close(); error_.empty())
        error_ = why;
    return error_;
}
