#pragma once
// The edit journal: where an editor reports each completed change of its working picture, so
// that a host can keep what the user has done beyond the editor's own life (a recovery file
// after a crash, a question before discarding). The host installs one journal for the process;
// without one, editors report nothing. Calls come on the toolkit's thread, after the change is
// shown, never during a gesture's intermediate events.

class XANPixelImage;

class XANEditJournal {
 public:
  virtual ~XANEditJournal() = default;

  // A change of editor's working picture is complete (a step, an undo, a redo): picture is the
  // picture as it now is; [x0, x1) × [y0, y1) the pixels that changed, in the picture's rows
  // (row 0 the bottom row); after a change of size, the whole picture. modified says whether
  // the picture now differs from the state last opened or saved.
  virtual void PictureChanged(const void* editor, const XANPixelImage& picture, int x0, int y0,
                              int x1, int y1, bool modified) = 0;
  // The mark changed without a change of pixels (a save, the picture installed at opening).
  virtual void ModifiedChanged(const void* editor, bool modified) = 0;
  // The editor is going away; nothing more comes for it.
  virtual void EditorClosed(const void* editor) = 0;
};

// The process's journal (null: none). The journal is not owned; the host clears it before
// destroying it.
void XANSetEditJournal(XANEditJournal* journal);
XANEditJournal* XANGetEditJournal();
