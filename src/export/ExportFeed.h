#pragma once

#include "store/ReadBlock.h"

#include <condition_variable>
#include <deque>
#include <exception>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

class TSqliteStatement;

// Steps an export's query on a worker thread, a few blocks of rows ahead of the export that turns them
// into text, so that the engine's reading and the export's writing share the processor's cores. The
// worker only copies what the engine holds; the statement and its connection are the worker's alone
// until the feed is destroyed, which stops the worker.
class TExportFeed {
public:
    TExportFeed(TSqliteStatement& query, int columns);
    ~TExportFeed();
    TExportFeed(const TExportFeed&) = delete;
    TExportFeed& operator=(const TExportFeed&) = delete;

    // The next row's cells, valid until the next call; null after the last row. Raises the error the
    // query raised.
    const TStoredCell* Next();

private:
    struct TBlock {
        TReadBlock Rows;
        bool Last = false;
        std::exception_ptr Error;
    };

    void Work();

    TSqliteStatement& m_query;
    const int m_columns;

    std::mutex m_mutex;
    std::condition_variable m_blockRead;  // the export waits for a block
    std::condition_variable m_blockTaken; // the worker waits for room
    std::deque<TBlock> m_ready;
    bool m_stop = false;

    TBlock m_current;     // the export's own, taken from m_ready
    size_t m_next = 0;    // its next row's first cell
    std::thread m_worker; // started last, once everything it uses is there
};
