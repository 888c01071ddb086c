/*
 * Builds the text of the uninstall record, puts it on disk and reads its lists back. ComposeRecord
 * fills a document in memory through RecordWriter and notes whether each text fits the file's
 * encoding; WriteRecordFile then refuses a record that did not fit, or swaps the finished file in
 * for the old one. Writing and reading take section, key word and capacity from the same
 * RecordList constants, so a change to one of them changes both sides.
 */
#include "setup/install/script/uninstall_record.h"

#include "platform/files/file_system.h"
#include "platform/files/whole_file.h"
#include "setup/util/strutil.h"

namespace setup {

namespace fs = platform::fs;

namespace {

struct RecordWriter {
  ComposedRecord record;
  // Once false, held stays false for the whole record. The value is still set in the document, so
  // a caller has to look at held before using the bytes.
  void Set(std::string_view section, std::string_view key, std::string_view value) {
    if (!record.document.CanHold(value)) record.held = false;
    record.document.SetValue(section, key, value);
  }
  void SetNumbered(std::string_view section, std::string_view keyWord,
                   const std::vector<std::string>& values) {
    int number = 0;
    for (const std::string& value : values) {
      // The number advances only for a value that is written, so {"a", "", "b"} gives File1=a and
      // File2=b, without a gap.
      if (!value.empty()) Set(section, NumberedKey(keyWord, ++number), value);
    }
  }
};

std::string InFolder(std::string_view folder, std::string_view name) {
  return RemoveBackslash(folder, "B") + "\\" + std::string(name);
}

}  // namespace

SlotList& RecordContents::ListOf(const RecordList& list) {
  // Casting the const away is allowed because this overload runs only on an object that is not
  // const; both overloads thus share one lookup.
  return const_cast<SlotList&>(static_cast<const RecordContents&>(*this).ListOf(list));
}

const SlotList& RecordContents::ListOf(const RecordList& list) const {
  // Lists are told apart by address, not by content, so callers must pass the constants
  // themselves: a copy of kRecordFiles would fall through to folders.
  if (&list == &kRecordFiles) return files;
  if (&list == &kRecordShortcuts) return shortcuts;
  if (&list == &kRecordRegistry) return registry;
  if (&list == &kRecordRelates) return relates;
  return folders;
}

ComposedRecord ComposeRecord(const RecordContents& contents) {
  RecordWriter writer;
  writer.Set("Information", "Message1", "Kaede Installer UnSetup(UnInstall) Initialize File");
  writer.Set("Information", "Message2", "！！！　警告　！！！");
  writer.Set("Information", "Message3",
             "このファイルをエディタなどで書き換えたり，削除しないでください．");
  writer.Set("Information", "Message4", "書き換えた場合，アンセットアップ動作の保証はできません．");
  writer.Set("Title", "UnSetup", contents.unsetupTitle);
  writer.Set(kRecordSetupFolderSection, kRecordSetupFolderKey, contents.setupFolder);
  writer.SetNumbered(kRecordParents.section, kRecordParents.keyWord, contents.parents);
  writer.Set(kRecordProgramIdSection, kRecordProgramIdKey, contents.programId);
  for (const RecordList* list : kRecordListsInOrder) {
    writer.SetNumbered(list->section, list->keyWord, contents.ListOf(*list).Slots());
  }
  writer.Set(kRecordEntrySection, kRecordEntryKey, contents.uninstallKey);
  // With 0 the key is left out, and RecordedProgramBits gives 0 again when it reads such a record.
  if (contents.programBits != 0) {
    writer.Set(kRecordWidthSection, kRecordWidthKey, std::to_string(contents.programBits));
  }
  // The move is spelled out because a member of a local object is not moved by a plain return;
  // without it the whole document would be copied.
  return std::move(writer.record);
}

std::string_view UninstallerFileName(int programBits) {
  return programBits == 64 ? "UNKAED64.EXE" : "UNKAEDE.EXE";
}

std::string_view StagedUninstallerFileName(int programBits) {
  return programBits == 64 ? "UNKAED64.$$$" : "UNKAEDE.$$$";
}

int RecordedProgramBits(const ScriptReader& record) {
  const std::string bits = record(kRecordWidthSection, kRecordWidthKey);
  // Compared as text, so only these two spellings count: "064" gives 0, the same as a missing key.
  if (bits == "32") return 32;
  if (bits == "64") return 64;
  return 0;
}

std::string RecordPathIn(std::string_view targetFolder) {
  return InFolder(targetFolder, kRecordName);
}

platform::Error WriteRecordFile(std::string_view targetFolder, const ComposedRecord& record) {
  // Tested before the disk is touched, so an earlier record survives a text that does not fit.
  if (!record.held) return platform::error::kNoUnicodeTranslation;
  const std::string path = RecordPathIn(targetFolder);
  const std::string temporary = InFolder(targetFolder, kRecordBeingWritten);
  platform::Error written = fs::WriteAll(temporary, record.document.Bytes());
  if (written.Ok()) {
    (void)fs::WriteAttributes(path, fs::attr::kArchive);  // a read-only record is replaced too
    written = fs::ReplaceOneFile(temporary, path);
  }
  // By now written holds the result of the last step that ran, so this clears up after a failed
  // write and a failed replacement alike. The discard's own result is dropped, and the caller gets
  // the error that mattered.
  if (written.Failed()) (void)fs::DiscardFile(temporary);
  return written;
}

std::vector<std::string> ReadRecordList(const ScriptReader& record, const RecordList& list) {
  // The capacity bounds the numbers asked for: for kRecordFolders they run from 20 down to 1, so
  // Folder2 inside Folder1 comes out first.
  return ReadNumbered(record, list.section, list.keyWord,
                      KeyRange{1, static_cast<int>(list.capacity)}, list.uninstallOrder);
}

std::vector<std::string> ReadRecordListAsWritten(const ScriptReader& record,
                                                 const RecordList& list) {
  return ReadNumbered(record, list.section, list.keyWord,
                      KeyRange{1, static_cast<int>(list.capacity)}, KeyOrder::kAscending);
}

}  // namespace setup
