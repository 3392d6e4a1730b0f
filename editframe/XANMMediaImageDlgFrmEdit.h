#pragma once
// The edit frame: the one child of the editor dialog and the hub of the editor. It owns the
// working picture (always RGBA), holds the tool state that the tool bar writes through its
// links, keeps the editor window's title up to date, assembles the panels and turns the
// viewer's gestures and the command bar's commands into changes of the picture.
//
// The sources are split by concern:
//   XANMMediaImageDlgFrmEdit.cpp          members, construction, picture, title, destruction
//   XANMMediaImageDlgFrmEditAssembly.cpp  the panels, their wiring, the layout, detachment
//   XANMMediaImageDlgFrmEditTools.cpp     the gestures and the drawing steps
//   XANMMediaImageDlgFrmEditKeys.cpp      the keys and the ends of a shape or chain
//   XANMMediaImageDlgFrmEditScratch.cpp   the scratch copy the previews draw on
//   XANMMediaImageDlgFrmEditCommands.cpp  the command bar's commands and the colour edit launch
//   XANMMediaImageDlgFrmEditSave.cpp      Save: the file dialog, overwrite question, writing
//   XANMMediaImageDlgFrmEditHistory.cpp   the door every change passes, undo and redo, the mark
//   XANMMediaImageDlgFrmEditSelection.cpp the selection, its keys, the picture's geometry

#include <memory>
#include <vector>

#include "common/XANMMediaImageEditTypes.h"
#include "editframe/XANEditHistory.h"
#include "platform/toolkit/XANDlgFrame.h"

class XAN2DIndication;
struct XANMMediaImageTool;
struct XANToolStroke;
class XANDlgFile;
class XANIndicator;
class XANKeybdEvent;
class XANDlgLabel;
class XANMMediaImage2DViewer;
class XANMMediaImageDlgColorAdjust;
class XANMMediaImageDlgResize;
class XANMMediaImageDlgColorEdit;
class XANMMediaImageDlgFrmCommandBar;
class XANMMediaImageDlgFrmDrawingColors;
class XANMMediaImageDlgFrmPalette;
class XANMMediaImageDlgFrmPreview;
class XANMMediaImageDlgFrmToolBar;
class XANMMediaImageDlgInfo;
class XANMMIHelperRGBA;
class XANPixelImage;

class XANMMediaImageDlgFrmEdit : public XANDlgFrame {
  XAN_DECLARE_CLASS(XANMMediaImageDlgFrmEdit)
  // parent: the editor dialog; identifier: the editor's own (it becomes the first path);
  // picture: may be null; style: the editor style word. The frame itself is "Frame".
  XANMMediaImageDlgFrmEdit(XANDialog* parent, const XANString& identifier,
                           const XANPixelImage* picture, unsigned long style);
  ~XANMMediaImageDlgFrmEdit() override;

  // Capacities of the fixed text buffers (terminating zero included).
  static constexpr int kPathCapacity = 260;
  static constexpr int kLabelCapacity = 40;
  static constexpr int kTitleCapacity = 260;

  // Makes an RGBA copy of picture the working picture (null: nothing) and shows it reframed.
  void InstallImage(const XANPixelImage* picture);
  // The working picture (null when it could not be made).
  const XANPixelImage* GetImage() const { return Image; }
  // Makes path (a file the host opened) what Save proposes and Properties shows, in place of
  // the identifier. False, and nothing changes, when there is no buffer or the path does not
  // fit in it: a cut path would name another file.
  bool SetPath(const XANUnicodeString& path);
  // Rebuilds the editor window's title from the label, path, size and modified mark.
  void UpdateTitle();
  // Sets the mark for a picture that starts with changes not saved (a recovered one).
  void MarkUnsaved();
  // Shows picture (the working picture or a scratch copy) in the viewer and the preview
  // without reframing.
  void ShowPicture(XANPixelImage* picture);

  // Undo and redo (the command bar's buttons, Ctrl+Z, Ctrl+Shift+Z and Ctrl+Y). They do
  // nothing during a gesture, while the colour adjust dialog is open or with nothing to do.
  void Undo();
  void Redo();
  bool CanUndo() const;
  bool CanRedo() const;
  // The door for a change of size: picture (RGBA, the frame takes the reference) replaces the
  // working picture as one step that keeps both. Refused (and released) during a gesture or
  // an open colour adjustment.
  void ReplacePicture(XANPixelImage* picture);
  // A key the editor window did not give to a control: the undo and redo shortcuts. True
  // when it was one of them.
  bool InterpretWindowKey(const XANKeybdEvent& key);
  const XANEditHistory& GetHistory() const { return History; }

  // Preview side for an icon of that size (m + 2 up to m = 100, else 100).
  static int PreviewSide(int width, int height);

  // Image commands (command bar, colour edit requests).
  int ConfirmClear();
  void ClearImage();
  void FlipImage();
  bool OpenSaveDialog();
  int ConfirmOverwrite();
  bool WriteImage();
  // "Could not save FILE: REASON", after a write that failed (error: the system's number).
  void TellSaveFailed(const char* path, const XANUnicodeString& reason);
  void ShowProperties();
  void OpenColorAdjust();
  // The picture's geometry; with a selection, Mirror and Rotate act on it only.
  void MirrorImage();
  void RotateImage(bool clockwise);
  void CropToSelection();
  // Opens "Resize" (or brings the open one to the front); its OK resizes the picture.
  void OpenResize();
  XANMMediaImageDlgResize* GetResizeDialog() const;

  // The selection [x0, x1) × [y0, y1) in picture pixels; false when there is none.
  bool GetSelection(int& x0, int& y0, int& x1, int& y1) const;
  void SelectAll();
  void DropSelection();
  // The selection (else the whole picture) onto the clipboard; false when it could not be.
  bool CopySelection();
  // The selection becomes the secondary colour.
  void DeleteSelection();
  // Ctrl+X: copied, then deleted, as one step.
  void CutSelection();
  // Ctrl+V: the clipboard's picture floats at the top-left of the visible area; one larger
  // than the picture asks whether to enlarge the picture first.
  void PasteFromClipboard();
  // The floating piece, if any, is put down into the picture as one step.
  void PutDownPiece();
  const XANPixelImage* GetFloatingPiece() const { return Piece; }

  // State, for tests.
  const char* GetPathBuffer() const { return PathBuffer; }
  unsigned char GetModified() const { return Modified; }
  unsigned int GetStyle() const { return Style; }
  int GetImageWidth() const { return ImageWidth; }
  int GetImageHeight() const { return ImageHeight; }
  const XANPixelImage* GetPreviewImage() const { return PreviewImage; }
  XANMMediaImageDlgFrmPreview* GetPreviewFrame() const { return PreviewFrame; }
  XANMMediaImage2DViewer* GetViewer() const { return Viewer; }
  XANIndicator* GetIndicator() const { return Indicator; }
  void GetAnchor(int& x, int& y) const {
    x = AnchorX;
    y = AnchorY;
  }
  void GetCurrent(int& x, int& y) const {
    x = CurrentX;
    y = CurrentY;
  }
  unsigned char GetFirstPoint() const { return FirstPoint; }
  XANMMediaImageDlgFrmPalette* GetPalette() const { return Palette; }
  XANMMediaImageDlgFrmDrawingColors* GetDrawingColors() const { return DrawingColors; }
  XANMMediaImageDlgColorEdit* GetColorEdit() const { return ColorEdit; }
  XANMMediaImageDlgFrmToolBar* GetToolBar() const { return ToolBar; }
  EditMode GetActiveMode() const { return ActiveMode; }
  unsigned char GetToolChanged() const { return ToolChanged; }
  FillMode GetFillStyle() const { return FillStyle; }
  XANMMIBrush GetBrushShape() const { return static_cast<XANMMIBrush>(BrushShape); }
  XANMMediaImageDlgFrmCommandBar* GetCommandBar() const { return CommandBar; }
  XANDlgFile* GetSaveDialog() const { return SaveDialog; }
  XANMMediaImageDlgInfo* GetInfoDialog() const { return InfoDialog; }
  XANMMediaImageDlgColorAdjust* GetColorAdjust() const { return ColorAdjust; }
  XANDlgLabel* GetStatusLine() const { return StatusLine; }

 private:
  // Construction steps (assembly).
  void BuildChildren();
  void BuildCommandBar();
  void BuildViewer();
  void BuildPreview();
  void BuildColorEdit();
  void BuildColors();
  void BuildToolBar();
  void BuildStatusLine();
  void LinkToolBar();
  void LayOut();
  void DetachViewer();

  // Gestures from the viewer's default background indicator.
  void OnBeginManipulate(XANCommand* sender, XANNotification* notification,
                         XANClientData clientData);
  void OnManipulate(XANCommand* sender, XANNotification* notification, XANClientData clientData);
  void OnEndManipulate(XANCommand* sender, XANNotification* notification, XANClientData clientData);
  void OnHover(XANCommand* sender, XANNotification* notification, XANClientData clientData);
  enum class Phase { Press, Drag, Release };
  void OnGesture(Phase phase, XANCommand* sender, XANNotification* notification);
  void Dispatch(Phase phase, const XAN2DIndication& point);
  // Keys of the viewer (tool letters, X, D, Escape) and its double click.
  void OnViewerKey(XANCommand* sender, XANNotification* notification, XANClientData clientData);
  void OnDoubleClick(XANCommand* sender, XANNotification* notification, XANClientData clientData);
  // Escape: a shape or chain segment in progress goes, the picture as before its press; with
  // no gesture running a chain ends.
  void CancelGesture();
  // The MultiLine chain is over: the next press starts a new one.
  void EndChain();

  // The tool bar's tool choice: another tool puts the floating piece down.
  void OnToolChosen(XANCommand* sender, XANNotification* notification, XANClientData clientData);
  void OnResizeOk(XANCommand* sender, XANNotification* notification, XANClientData clientData);
  // The Select tool's press, drags and release.
  void SelectStep(Phase phase, const XAN2DIndication& point);
  // Sets the selection to the rectangle of two corner pixels, clipped to the picture.
  void SetSelectionCorners(int ax, int ay, int bx, int by);
  void ShowSelection();
  // The selection's keys: Ctrl+A, Ctrl+C, Ctrl+Shift+A, Delete. True when key was one.
  bool SelectionKey(unsigned long key, unsigned long modifier);
  // The floating piece: lifted from the selection (copy: no hole), or pasted.
  bool LiftSelection(bool copy);
  bool FloatPiece(XANPixelImage* piece, int x, int y);
  void MovePiece(int x, int y);
  // The scratch copy's rectangle as the picture with the hole, before the piece is laid on.
  void RestorePreview(int x0, int y0, int x1, int y1);
  void ReleasePiece();
  bool InsidePiece(int x, int y) const;
  // The put-down of a piece that enlarged the picture: the enlargement undone and replaced by
  // the enlarged picture with the piece, one step. False when that cannot be (the piece is
  // then put down as a step of its own).
  bool PutDownEnlarged(XANPixelImage& piece);
  // A change of the pixels [x0, x1) × [y0, y1) by change (Image), through the one door.
  template <class Change>
  void ChangeRegion(int x0, int y0, int x1, int y1, Change&& change) {
    if (!Image || x0 >= x1 || y0 >= y1) return;
    ChangePicture(XANEditArea{x0, y0, x1, y1}.Clipped(ImageWidth, ImageHeight),
                  std::forward<Change>(change));
  }
  // picture (RGBA; the frame takes the reference) becomes the working picture as one step.
  void ReplaceImage(XANPixelImage* picture);
  // False, after telling the user, when a width × height picture is over the picture budget.
  bool FitsBudget(int width, int height);
  // After a change of size: a selection that no longer lies on the picture goes.
  void FitSelection();

  // Drawing steps, by the tool's row.
  void ReadPoint(const XAN2DIndication& point, int& x, int& y);
  void StampBrush(const XANMMediaImageTool& tool, const XAN2DIndication& point);
  void StrokeSegment(const XANMMediaImageTool& tool, const XAN2DIndication& point);
  void StraightStroke(const XANMMediaImageTool& tool, const XAN2DIndication& point);
  void EndSpray(const XAN2DIndication& point);
  void SetStrokeEnd(int x, int y);
  // ReadPoint into the current point, constrained as the tool's row says when Shift is held.
  void ReadCurrentPoint(const XANMMediaImageTool& tool, const XAN2DIndication& point);
  void StartShape(const XANMMediaImageTool& tool, const XAN2DIndication& point);
  void PreviewShape(const XANMMediaImageTool& tool, const XAN2DIndication& point);
  void CommitShape(const XANMMediaImageTool& tool, const XAN2DIndication& point);
  void ApplyAtPoint(const XANMMediaImageTool& tool, const XAN2DIndication& point);
  // slot -1: the selected drawing colour; 0 the primary, 1 the secondary.
  void PickColor(const XAN2DIndication& point, int slot);
  // The tool's render function on target, for the preview and the commit alike: a mark at
  // the anchor, or the segment or shape from the anchor to the current point.
  // global: a fill of every similar pixel (Shift+click with Fill).
  void Render(const XANMMediaImageTool& tool, XANPixelImage* target, bool mark,
              bool global = false);
  void Render(const XANMMediaImageTool& tool, XANMMIHelperRGBA& helper, bool mark,
              bool global = false);
  // A shape's preview drawn straight on a reduced view, with no copy of the picture: what it
  // costs follows the view, not the picture. False when the viewer cannot (then the preview
  // is drawn on the scratch copy).
  bool ShowProvisionalShape(const XANMMediaImageTool& tool, bool mark);
  // The rectangles (picture pixels, four ints each) the preview may draw in, for a view that
  // shows every step-th row: a line as bands of rows.
  void ProvisionalArea(const XANMMediaImageTool& tool, bool mark, int step,
                       std::vector<int>& out) const;
  XANToolStroke MakeStroke(bool mark) const;
  // What the tool's render function may write for the current anchor and point.
  XANEditArea AreaOf(const XANMMediaImageTool& tool, bool mark, bool global = false) const;
  // PreviewImage as a copy of the working picture (null when none): kept from the last
  // preview while the working picture has not changed since, with only the rectangle that
  // preview drew on copied back, else copied afresh.
  XANPixelImage* MakeScratchCopy();
  // What a preview is about to draw on the scratch copy, for the next MakeScratchCopy to put
  // back and nothing else: a rectangle (corners inclusive, any order, grown by margin), the
  // outline of one (one pixel wide, grown by 1), or a line stamped with a brush reaching
  // margin pixels. Each is kept as up to two spans a row.
  void KeepScratchBounds(long long x0, long long y0, long long x1, long long y1, int margin);
  void KeepScratchFrame(long long x0, long long y0, long long x1, long long y1);
  void KeepScratchLine(long long x0, long long y0, long long x1, long long y1, int margin);
  // Row y's spans [a0, a1] and [b0, b1] (an empty one has its end before its start), clipped.
  void KeepScratchRow(int y, long long a0, long long a1, long long b0, long long b1);
  // The kept spans, as one rectangle for every 4 rows, added to the change of this event.
  void AddScratchChange();
  // Shows the scratch copy after a preview: the viewer redraws only the change of this event.
  // The navigator keeps showing the working picture, and follows the shape when it lands.
  void ShowScratchChange();
  // Keeps what the tool's preview is about to draw (a mark: its start mark), for the next
  // MakeScratchCopy to put back.
  void KeepScratchFor(const XANMMediaImageTool& tool, bool mark);

  // The one door: every change of the working picture passes here. area is what the change
  // may write (clipped to the picture); its old pixels are kept, change (Image) is applied,
  // the picture is shown and marked. Inside an open step (a gesture from press to release, an
  // open colour adjust dialog) the change joins it; otherwise it is a step of its own.
  template <class Change>
  void ChangePicture(const XANEditArea& area, Change&& change) {
    if (!Image) return;
    unsigned long long before = 0;
    const bool own = OpenChange(area, before);
    change(*Image);
    CloseChange(own, area, before);
  }
  // Keeps area's old pixels; before gets the picture's change stamp as the change begins.
  bool OpenChange(const XANEditArea& area, unsigned long long& before);
  // Shows what changed inside area since the picture's change stamp was `before`, then marks.
  void CloseChange(bool own, const XANEditArea& area, unsigned long long before);
  XANEditArea WholePicture() const { return XANEditArea{0, 0, ImageWidth, ImageHeight}; }
  // A step that later changes join until EndStep: a gesture, the colour adjust dialog.
  void BeginStep();
  // keepUnchanged false: a step that left every pixel as it was is no step.
  void EndStep(bool keepUnchanged = true);
  // The mark follows the history: Modified is whether the picture differs from the state last
  // opened or saved; the title, the undo and redo buttons follow.
  // True when the mark changed.
  bool Mark();
  void UpdateHistoryButtons();
  // Shows the picture after an undo or redo; resized: reframed, with its new size.
  void ShowMoved(bool resized);
  // Ends a MultiLine chain in progress after an undo or redo.
  void EndChainState();
  // Mark, then tell the journal: the pixels that changed, or else a change of the mark.
  void MarkAndReport(const XANEditArea& changed);
  // Tells the edit journal, when one is installed.
  void ReportChange(const XANEditArea& area);
  void ReportModified();
  // The drawing colours as RGBA words (alpha 255); 0 without drawing colours.
  unsigned int PenColor() const;
  unsigned int FillColor() const;

  // Image commands' callbacks.
  void OnImageCommand(XANCommand* sender, XANNotification* notification, XANClientData clientData);
  void OnColorEdit(XANCommand* sender, XANNotification* notification, XANClientData clientData);
  void OnSaveOk(XANCommand* sender, XANNotification* notification, XANClientData clientData);
  void OnSaveClosed(XANCommand* sender, XANNotification* notification, XANClientData clientData);
  void OnInfoOk(XANCommand* sender, XANNotification* notification, XANClientData clientData);
  void OnColorAdjusted(XANCommand* sender, XANNotification* notification, XANClientData clientData);
  void OnColorAdjustClosed(XANCommand* sender, XANNotification* notification,
                           XANClientData clientData);

  char* PathBuffer = nullptr;  // kPathCapacity chars, owned
  unsigned char Modified = 0;
  unsigned int Style = 0;
  int ImageWidth = 0;
  int ImageHeight = 0;
  XANPixelImage* Image = nullptr;         // owned, RGBA
  XANPixelImage* PreviewImage = nullptr;  // owned scratch copy
  // What PreviewImage is a copy of: the picture, its change stamp at the copy, and what has
  // been drawn on it since: rows ScratchRowFrom to ScratchRowTo, four ints a row (two spans).
  const XANPixelImage* ScratchSource = nullptr;
  unsigned long long ScratchStamp = 0;
  std::unique_ptr<int[]> ScratchSpans;
  int ScratchRowFrom = 0, ScratchRowTo = -1;
  // The rectangles changed on PreviewImage in this event (four ints each; -1: unknown, the
  // viewer redraws it all) and its change stamp before them.
  std::unique_ptr<int[]> ScratchChanges;
  std::vector<int> ProvisionalRects;  // kept between events: no allocation at each
  int ScratchChangeCount = -1, ScratchChangeCapacity = 0;
  unsigned long long ScratchChangeStamp = 0;
  XANMMediaImageDlgFrmPreview* PreviewFrame = nullptr;
  XANMMediaImage2DViewer* Viewer = nullptr;
  XANIndicator* Indicator = nullptr;
  int AnchorX = 0;
  int AnchorY = 0;
  int CurrentX = 0;
  int CurrentY = 0;
  unsigned char FirstPoint = 1;
  unsigned char HoverPreview = 0;  // the view shows a MultiLine segment following the pointer
  // The gesture, as its press settled it: running, cancelled by Escape, drawn with the right
  // button (secondary colour), or picking colours (Alt).
  unsigned char GestureRunning = 0;
  unsigned char GestureCancelled = 0;
  unsigned char GestureSecondary = 0;
  unsigned char GesturePicks = 0;
  // Where the last pen stroke ended: the start of a Shift+click straight stroke.
  unsigned char StrokeEndSet = 0;
  int StrokeEndX = 0;
  int StrokeEndY = 0;
  XANMMediaImageDlgFrmPalette* Palette = nullptr;
  XANMMediaImageDlgFrmDrawingColors* DrawingColors = nullptr;
  XANMMediaImageDlgColorEdit* ColorEdit = nullptr;
  XANMMediaImageDlgFrmToolBar* ToolBar = nullptr;
  EditMode ActiveMode = EditMode::Pick;
  unsigned char ToolChanged = 0;
  FillMode FillStyle = FillMode::Frame;
  std::int32_t BrushShape = XANMMIPoint2;  // an XANMMIBrush value, written by the tool bar
  int FillTolerance = 0;                   // 0 to 255, written by the tool bar
  XANMMediaImageDlgFrmCommandBar* CommandBar = nullptr;
  XANDlgFile* SaveDialog = nullptr;
  XANMMediaImageDlgInfo* InfoDialog = nullptr;
  XANMMediaImageDlgColorAdjust* ColorAdjust = nullptr;
  XANEditHistory History;
  XANDlgLabel* StatusLine = nullptr;  // the pointer's pixel, colour, zoom and picture size
  // The selection, clipped to the picture, and whether the running Select gesture dragged.
  unsigned char SelectionSet = 0;
  unsigned char SelectionDragged = 0;
  int SelectionX0 = 0, SelectionY0 = 0, SelectionX1 = 0, SelectionY1 = 0;
  // The floating piece (owned) with its bottom-left corner, the hole it left (a rectangle in
  // the colour it takes), and the piece's corner seen from the press that moves it. The
  // working picture does not change until the piece is put down; the view shows the scratch
  // copy with the hole and the piece.
  XANMMediaImageDlgResize* ResizeDialog = nullptr;  // the open "Resize", if any
  XANPixelImage* Piece = nullptr;
  int PieceX = 0, PieceY = 0;
  unsigned char HoleSet = 0;
  int HoleX0 = 0, HoleY0 = 0, HoleX1 = 0, HoleY1 = 0;
  unsigned int HoleColour = 0;
  unsigned char PieceMoving = 0;
  int GrabX = 0, GrabY = 0;
  // A paste enlarged the picture for the piece: the history's steps just after that step, so
  // that the put-down makes the enlargement and the piece one step.
  int EnlargedSteps = -1;
};
