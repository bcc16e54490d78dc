/*
 * Reads a query on a worker thread in blocks of 512 rows and passes them to the export through a
 * queue of at most four blocks. Work fills a block, waits for room and queues it, while Next hands
 * out one row at a time and takes the next queued block once its current one is used up. A block
 * marked Last, or carrying a caught exception, ends the stream. The destructor sets m_stop and
 * joins the worker.
 */
#include "ExportFeed.h"

#include "store/Sqlite.h"

namespace {
constexpr size_t RowsPerBlock = 512;
constexpr size_t BlocksAhead = 4;
} // namespace

TExportFeed::TExportFeed(TSqliteStatement& query, int columns)
    : m_query(query), m_columns(columns), m_worker([this] { Work(); }) {}

TExportFeed::~TExportFeed() {
    {
        const std::lock_guard lock(m_mutex);
        // Set under the lock, so the worker cannot check its condition and then miss the wakeup
        // below.
        m_stop = true;
    }
    m_blockTaken.notify_all();
    m_worker.join();
}

void TExportFeed::Work() {
    for (bool last = false; !last;) {
        TBlock block;
        try {
            // A false return from FillRows marks the block Last, so a short or empty final block
            // is still queued.
            block.Last = !block.Rows.FillRows(m_query, m_columns, RowsPerBlock);
        } catch (...) {
            // The rows read before the error go out first, as a walk of the cursor would have written them.
            block.Error = std::current_exception();
            block.Last = true;
        }
        last = block.Last;
        {
            std::unique_lock lock(m_mutex);
            // With four blocks waiting, the worker sleeps, so at most about 2,048 rows sit ahead
            // of the export.
            m_blockTaken.wait(lock, [this] { return m_stop || m_ready.size() < BlocksAhead; });
            if (m_stop) {
                return;
            }
            m_ready.push_back(std::move(block));
        }
        m_blockRead.notify_one();
    }
}

const TStoredCell* TExportFeed::Next() {
    // A taken block may hold no rows, so the loop checks the new block's Error and then its Last
    // before returning anything.
    while (m_next >= m_current.Rows.Cells.size()) {
        if (m_current.Error) {
            std::rethrow_exception(m_current.Error);
        }
        if (m_current.Last) {
            return nullptr;
        }
        {
            std::unique_lock lock(m_mutex);
            m_blockRead.wait(lock, [this] { return !m_ready.empty(); });
            m_current = std::move(m_ready.front());
            m_ready.pop_front();
        }
        m_blockTaken.notify_one();
        m_next = 0;
    }
    const TStoredCell* row = m_current.Rows.Cells.data() + m_next;
    // Cells are stored row after row, m_columns to a row: with 3 columns, the second row starts at
    // cell 3.
    m_next += size_t(m_columns);
    return row;
}
