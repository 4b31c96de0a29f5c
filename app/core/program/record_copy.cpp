#include "program/record_copy.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#include <cstdio>

#include <algorithm>

#include "program/learner_files.h"

namespace pellacor {
namespace fs = std::filesystem;
namespace {

std::error_code lastError() { return {errno, std::generic_category()}; }

fs::path toPath(const QString& s) { return fs::path(s.toStdString()); }
QString toQString(const fs::path& p) { return QString::fromStdString(p.string()); }

// True when `inner` is `outer` or lies inside it (both made absolute, links resolved).
bool within(const fs::path& inner, const fs::path& outer) {
  auto [o, i] = std::mismatch(outer.begin(), outer.end(), inner.begin(), inner.end());
  return o == outer.end() || (std::next(o) == outer.end() && o->empty());
}

// The type of what is at p, links not followed; not_found when nothing is there.
fs::file_status entryStatus(const fs::path& p) {
  std::error_code ignored;  // a missing entry sets it too
  return fs::symlink_status(p, ignored);
}

fs::path resolved(const fs::path& p) {
  std::error_code ec;
  fs::path r = fs::weakly_canonical(fs::absolute(p, ec), ec);
  return ec ? p.lexically_normal() : r;
}

// Flushes a folder's entry list, or with wholeDisk everything written to its file system: one
// flush for a whole copy instead of one per file.
std::error_code syncFolder(const fs::path& dir, bool wholeDisk = false) {
  int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return lastError();
  std::error_code ec;
  if ((wholeDisk ? ::syncfs(fd) : ::fsync(fd)) != 0) ec = lastError();
  ::close(fd);
  return ec;
}

enum class LinkRule {
  Skip,  // links from elsewhere are left out and listed
  Copy,  // the learner's own links are kept as links
};

// Copies the entries of `from` into the existing folder `to`. With keepExisting, entries that
// `to` already has stay as they are (folders are merged). Anything that is neither a folder nor
// a link goes through copyFile, which refuses what it cannot copy.
std::error_code copyTree(const fs::path& from, const fs::path& to, const fs::path& rel, bool keepExisting,
                         LinkRule links, const CopyFileFn& copyFile, QStringList* skipped) {
  std::error_code ec;
  for (fs::directory_iterator it(from, ec), end; !ec && it != end; it.increment(ec)) {
    const fs::path src = it->path();
    const fs::path dst = to / src.filename();
    const fs::file_status status = it->symlink_status(ec);
    if (ec) return ec;
    const fs::file_status there = entryStatus(dst);
    const bool exists = fs::exists(there);
    if (fs::is_directory(status)) {
      if (exists && !fs::is_directory(there)) continue;  // only when keeping: the other side wins
      if (!exists && !fs::create_directory(dst, src, ec) && ec) return ec;
      if ((ec = copyTree(src, dst, rel / src.filename(), keepExisting, links, copyFile, skipped))) return ec;
    } else if (exists && keepExisting) {
      continue;
    } else if (fs::is_symlink(status)) {
      if (links == LinkRule::Copy)
        fs::copy_symlink(src, dst, ec);
      else if (skipped != nullptr)
        skipped->append(toQString(rel / src.filename()));
      if (ec) return ec;
    } else if ((ec = copyFile(src, dst))) {
      return ec;
    }
  }
  return ec;
}

// A new empty folder beside `place`, hidden and named after it, with the permissions of `like`.
std::error_code makeTempFolder(const fs::path& place, const std::string& purpose, const fs::path& like,
                               fs::path* made) {
  std::string name = (place.parent_path() / ("." + place.filename().string() + "." + purpose + "-XXXXXX")).string();
  if (::mkdtemp(name.data()) == nullptr) return lastError();
  *made = name;
  std::error_code ec;
  fs::permissions(*made, fs::status(like, ec).permissions(), ec);
  return {};
}

// Puts `fresh` in place of `target` in one step; `fresh` is gone afterwards, and so is what
// `target` held before.
std::error_code replaceWith(const fs::path& fresh, const fs::path& target) {
  std::error_code ec;
  if (!fs::exists(entryStatus(target))) {
    fs::rename(fresh, target, ec);
  } else if (::renameat2(AT_FDCWD, fresh.c_str(), AT_FDCWD, target.c_str(), RENAME_EXCHANGE) != 0) {
    if (errno != EINVAL && errno != ENOSYS) return lastError();
    // A file system without the exchange: two renames, putting the old one back on failure.
    fs::path aside = fresh.string() + ".old";
    fs::rename(target, aside, ec);
    if (ec) return ec;
    fs::rename(fresh, target, ec);
    if (ec) {
      std::error_code back;
      fs::rename(aside, target, back);
      return ec;
    }
    fs::remove_all(aside, ec);  // the new copy is in place: a leftover is no failure
    ec.clear();
  } else {
    fs::remove_all(fresh, ec);
    ec.clear();
  }
  if (!ec) syncFolder(target.parent_path());
  return ec;
}

RecordCopyResult refused(const QString& message) { return {RecordCopyResult::Refused, message, {}}; }

// Fills a temporary folder beside `target` by `fill` and puts it in place of `target`.
RecordCopyResult copyInto(const fs::path& target, const std::string& purpose, const fs::path& like,
                          const std::function<std::error_code(const fs::path&, QStringList*)>& fill) {
  RecordCopyResult result;
  fs::path temp;
  std::error_code ec = makeTempFolder(target, purpose, like, &temp);
  if (!ec) ec = fill(temp, &result.skippedLinks);
  if (!ec) ec = syncFolder(temp, true);  // the copy is on the disk before it takes the old one's place
  if (!ec) ec = replaceWith(temp, target);
  if (ec) {
    std::error_code ignored;
    if (!temp.empty()) fs::remove_all(temp, ignored);
    result.kind = RecordCopyResult::Failed;
    result.message = kCopyFailedMessage;
    return result;
  }
  result.kind = RecordCopyResult::Done;
  return result;
}

}  // namespace

std::error_code copyRegularFile(const fs::path& from, const fs::path& to) {
  // Not blocking: a pipe in place of a file fails here instead of waiting for a writer.
  int in = ::open(from.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (in < 0) return lastError();
  struct stat st {};
  if (::fstat(in, &st) != 0 || !S_ISREG(st.st_mode)) {
    std::error_code ec = S_ISREG(st.st_mode) ? lastError() : std::make_error_code(std::errc::not_supported);
    ::close(in);
    return ec;
  }
  int out = ::open(to.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, (st.st_mode & 0777) | S_IWUSR);
  if (out < 0) {
    std::error_code ec = lastError();
    ::close(in);
    return ec;
  }
  std::error_code ec;
  char buffer[65536];
  for (;;) {
    ssize_t n = ::read(in, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) ec = lastError();
    if (n <= 0) break;
    for (ssize_t done = 0; done < n && !ec;) {
      ssize_t w = ::write(out, buffer + done, static_cast<size_t>(n - done));
      if (w < 0 && errno == EINTR) continue;
      if (w < 0)
        ec = lastError();
      else
        done += w;
    }
    if (ec) break;
  }
  const struct timespec times[2] = {st.st_atim, st.st_mtim};
  if (!ec && ::futimens(out, times) != 0) ec = lastError();
  if (::close(out) != 0 && !ec) ec = lastError();
  ::close(in);
  if (ec) ::unlink(to.c_str());
  return ec;
}

RecordCopyResult backupLearnerFolder(const QString& learnerDir, const QString& chosenFolder, const QString& learnerName,
                                     const CopyFileFn& copyFile) {
  const fs::path learner = resolved(toPath(learnerDir));
  const fs::path folder = resolved(toPath(chosenFolder));
  const QString folderName = learnerFolderName(learnerName);
  const fs::path target = folder / toPath(folderName);
  if (within(target, learner) || within(learner, target)) {
    return refused(QStringLiteral("不能把学习记录备份到学习记录文件夹 %1 本身或它里面的文件夹，请另选一个文件夹。")
                       .arg(toQString(learner)));
  }
  const fs::file_status there = entryStatus(target);
  if (fs::exists(there) && !fs::is_directory(there)) {
    return refused(
        QStringLiteral("文件夹 %1 里已经有一个叫 %2 的文件（不是文件夹），不能备份到这里，请另选一个文件夹。")
            .arg(toQString(folder), folderName));
  }
  std::error_code ec;
  if (!fs::is_directory(folder, ec)) return {RecordCopyResult::Failed, kCopyFailedMessage, {}};
  return copyInto(target, "new", learner, [&](const fs::path& temp, QStringList* skipped) {
    return copyTree(learner, temp, {}, false, LinkRule::Skip, copyFile, skipped);
  });
}

RecordCopyResult restoreLearnerFolder(const QString& chosenFolder, const QString& learnerName,
                                      const QString& learnerDir, const CopyFileFn& copyFile) {
  const fs::path learner = resolved(toPath(learnerDir));
  const QString folderName = learnerFolderName(learnerName);
  const fs::path source = resolved(toPath(chosenFolder) / toPath(folderName));
  std::error_code ec;
  if (!fs::is_directory(source, ec)) {
    return refused(QStringLiteral("在文件夹 %1 里没有找到 %2 文件夹，那里没有用户 %3 的学习记录备份。\n\n"
                                  "请选择当初备份时选的那个文件夹。学习记录没有改动。")
                       .arg(chosenFolder, folderName, learnerName));
  }
  if (within(source, learner) || within(learner, source)) {
    return refused(QStringLiteral("%1 就是当前的学习记录文件夹，或者与它互相包含，不能从这里恢复。\n\n"
                                  "请选择当初备份时选的那个文件夹。学习记录没有改动。")
                       .arg(toQString(source)));
  }
  return copyInto(learner, "restore", learner, [&](const fs::path& temp, QStringList* skipped) {
    std::error_code e = copyTree(source, temp, {}, false, LinkRule::Skip, copyFile, skipped);
    // What the backup lacks stays: the learner's own files and links join the new folder.
    if (!e) e = copyTree(learner, temp, {}, true, LinkRule::Copy, copyFile, nullptr);
    return e;
  });
}

QString skippedLinksNote(const QStringList& links) {
  if (links.isEmpty()) return {};
  return QStringLiteral("下面这些是符号链接，可能指向学习记录文件夹以外的地方，所以没有拷贝：\n") +
         links.join(QLatin1Char('\n'));
}

}  // namespace pellacor
