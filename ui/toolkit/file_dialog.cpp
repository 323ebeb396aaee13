/*
 * Lets the user choose a file or a directory from a list, and does the wildcard matching and
 * directory listing behind it. One dialog class serves both uses, switched by dirsOnly_. Choosing
 * a list entry either enters that directory or puts the file name in the input line and posts
 * cmOK, so a picked and a typed name both pass through valid. There the text is taken as a mask, a
 * directory or a final name, and only a final name lets the dialog close and fills chosen_.
 */
#include "ui/toolkit/file_dialog.h"

#include <algorithm>
#include <memory>

#include "model/core/cp866.h"
#include "ui/toolkit/button.h"
#include "ui/toolkit/commands.h"
#include "ui/toolkit/desktop.h"
#include "ui/toolkit/dialog.h"
#include "ui/toolkit/draw_utils.h"
#include "ui/toolkit/input_line.h"
#include "ui/toolkit/list_box.h"
#include "ui/toolkit/message_box.h"
#include "ui/toolkit/program.h"
#include "ui/toolkit/scroll_bar.h"
#include "ui/toolkit/static_text.h"
#include "ui/toolkit/std_dialogs.h"

namespace velmo {

namespace fs = std::filesystem;

namespace {

// Ends the directory entries in the list, which is how the dialog tells them from files.
const char kSeparator = static_cast<char>(fs::path::preferred_separator);

// Matches the name n against the mask m without regard to case. For a star it tries the rest of
// the mask at each remaining position: "A.MOD" against "*.mod" fails at "A" and succeeds at
// ".MOD". A question mark needs exactly one character.
bool globMatch(const char* n, const char* m) {
  while (*m) {
    if (*m == '*') {
      while (*m == '*') ++m;
      // A star at the end of the mask accepts whatever is left, even nothing.
      if (!*m) return true;
      for (; *n; ++n)
        if (globMatch(n, m)) return true;
      return false;
    }
    if (!*n) return false;
    if (*m != '?' && foldUpper(static_cast<unsigned char>(*m)) != foldUpper(static_cast<unsigned char>(*n)))
      return false;
    ++m;
    ++n;
  }
  // The mask is used up, so the name has to be as well; "A.MODX" does not match "A.MOD".
  return !*n;
}

bool hasWildcard(const std::string& s) { return s.find_first_of("*?") != std::string::npos; }

std::string pick(const TProgram& p, std::string_view en, std::string_view ru) {
  return TextPair::fromUtf8(en, ru).pick(p.language());
}

// A list that tells its dialog which entry has the focus.
class TFileList : public TListBox {
 public:
  using TListBox::TListBox;
  void handleEvent(TEvent& event) override {
    // Remembered because the base class may move the focus; the broadcast goes out only if it did.
    const int before = focusedItem();
    TListBox::handleEvent(event);
    if (focusedItem() != before && owner) message(owner, evBroadcast, cmFileFocused, this);
  }
};

class TFileDialog : public TDialog {
 public:
  TFileDialog(TProgram& program, const TRect& bounds, const std::string& title, fs::path dir,
              std::string mask, const std::string& name, bool directoriesOnly)
      : TDialog(bounds, title), dir_(std::move(dir)), mask_(std::move(mask)), dirsOnly_(directoriesOnly) {
    const TRect c = clientRect();
    int y = c.a.y + 4;
    nameLine_ = insert(std::make_unique<TInputLine>(TRect(c.a.x + 8, y + 10, c.b.x - 8, y + 22), 79));
    insert(std::make_unique<TLabel>(TRect(c.a.x + 8, y, c.b.x - 8, y + 10),
                                    directoriesOnly ? pick(program, "Directory ~n~ame", "~И~мя директории")
                                                    : pick(program, "~N~ame", "~И~мя"),
                                    nameLine_));
    y += 28;
    const int listBottom = c.b.y - 44;
    auto* bar = insert(std::make_unique<TScrollBar>(TRect(c.b.x - 8 - kScrollBarWidth, y + 10, c.b.x - 8, listBottom)));
    list_ = insert(std::make_unique<TFileList>(TRect(c.a.x + 8, y + 10, c.b.x - 8 - kScrollBarWidth, listBottom), bar));
    insert(std::make_unique<TLabel>(TRect(c.a.x + 8, y, c.b.x - 8, y + 10),
                                    directoriesOnly ? pick(program, "~D~irectories", "~Д~иректории")
                                                    : pick(program, "~F~iles", "~Ф~айлы"),
                                    list_));
    dirText_ = insert(std::make_unique<TStaticText>(TRect(c.a.x + 8, listBottom + 4, c.b.x - 8, listBottom + 14), ""));
    addOkCancelButtons(program, *this, c.b.y - 22);
    // relist fills list_ and dirText_, so it has to follow their creation.
    relist();
    nameLine_->setText(directoriesOnly ? dir_.string() : (name.empty() ? mask_ : name));
    nameLine_->select();
  }

  const fs::path& directory() const { return dir_; }
  const std::string& chosen() const { return chosen_; }

  void handleEvent(TEvent& event) override {
    TDialog::handleEvent(event);
    if (event.what != evBroadcast) return;
    // The name follows the list only while the list has the focus, so a text being typed is not
    // overwritten.
    if (event.message.command == cmFileFocused && list_->focused()) {
      const auto& items = list_->items();
      if (list_->focusedItem() < static_cast<int>(items.size())) {
        const std::string entry = items[list_->focusedItem()];
        // A directory is shown as a full path with ".." worked out: from /a/b the entry ../ gives
        // /a/.
        nameLine_->setText(dirsOnly_ ? (dir_ / entry).lexically_normal().string() : entry);
      }
    } else if (event.message.command == cmListItemSelected) {
      clearEvent(event);
      const auto& items = list_->items();
      if (list_->focusedItem() >= static_cast<int>(items.size())) return;
      const std::string entry = items[list_->focusedItem()];
      if (!entry.empty() && entry.back() == kSeparator) {
        // The closing separator marks a directory in the list and is taken off before the path is
        // built.
        enter(dir_ / entry.substr(0, entry.size() - 1));
      } else {
        nameLine_->setText(entry);
        // Posts the command instead of closing directly, so that the name is checked by valid like
        // a typed one.
        putEvent(TEvent::command(cmOK, this));
      }
    }
  }

  // Acts as the OK step. A false result keeps the dialog open, either because the text was refused
  // or because it only changed what the list shows.
  bool valid(int command) override {
    if (command == cmCancel || command == cmValid) return true;
    if (command != cmOK) return TDialog::valid(command);
    std::string text = nameLine_->text();
    while (!text.empty() && text.back() == ' ') text.pop_back();
    if (text.empty()) return false;
    fs::path typed(text);
    // A relative name counts from the directory on display, not from the current directory of the
    // process.
    fs::path full = typed.is_absolute() ? typed : dir_ / typed;
    if (!dirsOnly_ && hasWildcard(typed.filename().string())) {
      mask_ = typed.filename().string();
      if (typed.has_parent_path()) enter(full.parent_path(), false);
      relist();
      nameLine_->setText(mask_);
      return false;
    }
    std::error_code ec;
    if (dirsOnly_) {
      if (!fs::is_directory(full, ec)) {
        if (auto* p = program())
          messageBox(*p, std::string(1, '\x03') + pick(*p, "Invalid directory: ", "Нет директории: ") + text,
                     mfError | mfOKButton);
        return false;
      }
      chosen_ = fs::weakly_canonical(full, ec).string();
      return true;
    }
    if (fs::is_directory(full, ec)) {
      enter(full);
      nameLine_->setText(mask_);
      return false;
    }
    // The file does not have to exist, so the dialog can also name a new one to save.
    chosen_ = full.lexically_normal().string();
    return true;
  }

 private:
  void enter(const fs::path& dir, bool showMask = true) {
    std::error_code ec;
    fs::path next = fs::weakly_canonical(dir, ec);
    // A directory that cannot be resolved changes nothing, and the list stays where it was.
    if (ec || !fs::is_directory(next, ec)) return;
    dir_ = next;
    relist();
    if (dirsOnly_)
      nameLine_->setText(dir_.string());
    else if (showMask)
      nameLine_->setText(mask_);
  }

  void relist() {
    // An empty mask makes listDirectory leave out the files.
    auto entries = listDirectory(dir_, dirsOnly_ ? std::string() : mask_);
    list_->setItems(std::move(entries));
    dirText_->setText(dir_.string());
  }

  fs::path dir_;
  std::string mask_;
  bool dirsOnly_;
  std::string chosen_;
  TInputLine* nameLine_ = nullptr;
  TListBox* list_ = nullptr;
  TStaticText* dirText_ = nullptr;
};

TRect dialogBounds(const TProgram& program) { return centredOnDesktop(program, 46 * kCharWidth, 260); }

}  // namespace

bool matchesMask(const std::string& name, const std::string& mask) {
  // "*.*" stands for all names here. Taken literally by globMatch it would demand a dot and miss a
  // name such as README.
  if (mask == "*.*" || mask == "*") return true;
  return globMatch(name.c_str(), mask.c_str());
}

std::vector<std::string> listDirectory(const fs::path& dir, const std::string& mask) {
  std::vector<std::string> dirs;
  std::vector<std::string> files;
  std::error_code ec;
  // Uses the forms that report errors in ec instead of throwing. An error ends the loop, and the
  // entries read so far are still returned.
  for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    // Kept apart from ec so that one entry whose type cannot be read does not end the listing.
    std::error_code typeError;
    if (it->is_directory(typeError)) {
      dirs.push_back(name + kSeparator);
    } else if (!mask.empty() && matchesMask(name, mask)) {
      files.push_back(name);
    }
  }
  std::sort(dirs.begin(), dirs.end());
  std::sort(files.begin(), files.end());
  // Added after sorting so that it stays on top. The root is excluded by comparison, because it
  // counts as its own parent.
  if (dir.has_parent_path() && dir != dir.root_path()) dirs.insert(dirs.begin(), std::string("..") + kSeparator);
  dirs.insert(dirs.end(), files.begin(), files.end());
  return dirs;
}

std::optional<std::string> fileDialog(TProgram& program, const std::string& title,
                                      const std::string& maskOrName) {
  std::error_code ec;
  fs::path given(maskOrName.empty() ? std::string("*.*") : maskOrName);
  fs::path dir = given.has_parent_path() ? given.parent_path() : fs::current_path(ec);
  // The dialog joins names to this directory, so it is made absolute for chosen() to be a full
  // path.
  if (dir.is_relative()) dir = fs::current_path(ec) / dir;
  dir = fs::weakly_canonical(dir, ec);
  const std::string last = given.filename().string();
  const bool wildcard = hasWildcard(last);
  std::unique_ptr<TWindow> d = std::make_unique<TFileDialog>(
      program, dialogBounds(program), title, dir, wildcard ? last : std::string("*.*"),
      wildcard ? std::string() : last, false);
  if (program.execDialog(d) != cmOK) return std::nullopt;
  // d still holds the dialog after execDialog, and valid stored the result there when it accepted
  // OK.
  return static_cast<TFileDialog*>(d.get())->chosen();
}

bool changeDirDialog(TProgram& program) {
  std::error_code ec;
  std::unique_ptr<TWindow> d = std::make_unique<TFileDialog>(
      program, dialogBounds(program), pick(program, "Change Directory", "Сменить директорию"),
      fs::current_path(ec), std::string(), std::string(), true);
  if (program.execDialog(d) != cmOK) return false;
  const std::string target = static_cast<TFileDialog*>(d.get())->chosen();
  // Changes the directory of the whole process, and with it the place where later file dialogs
  // without a directory start.
  fs::current_path(target, ec);
  if (ec) {
    messageBox(program, std::string(1, '\x03') + pick(program, "Cannot change directory to: ", "Нельзя перейти в директорию: ") + target,
               mfError | mfOKButton);
    return false;
  }
  return true;
}

}  // namespace velmo
