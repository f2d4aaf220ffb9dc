// The part of the file downloader that both platforms share: its settings and its queue of
// waiting tasks. How a task is fetched and checked lives in each platform's FileDownloader.cpp.
#include <algorithm>

#include "platform/FileDownloader.h"
#include "platform/HttpClient.h"

namespace acre {

double FileDownloader::Deadline::seconds(const DownloadTask& task) const {
    const auto bytes = task.size.value_or(static_cast<int64_t>(HttpClient::kMaxBodyBytes));
    return graceSeconds + static_cast<double>(bytes) / minBytesPerSecond;
}

void FileDownloader::setMaxParallel(int maxParallel) {
    maxParallel_ = std::max(1, maxParallel);
    startWaiting();
}

void FileDownloader::setCallbacks(SuccessCallback onSuccess, ErrorCallback onError,
                                  TransferredCallback onTransferred) {
    onSuccess_ = std::move(onSuccess);
    onError_ = std::move(onError);
    onTransferred_ = std::move(onTransferred);
}

void FileDownloader::createDownloadTask(DownloadTask task) {
    waiting_.push_back(std::move(task));
    startWaiting();
}

}  // namespace acre
