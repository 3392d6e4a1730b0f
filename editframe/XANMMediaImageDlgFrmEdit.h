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
//   XANMMediaImageDlgFrmEditScratch.cpp   the scratch copy the previews draw on
//   XANMMediaImageDlgFrmEditCommands.cpp  the command bar's commands and the colour edit launch
//   XANMMediaImageDlgFrmEditSave.cpp      Save: the file dialog, overwrite question, writing

#include <memory>

#include "editframe/XANMMediaImageEditTypes.h"
#include "platform/toolkit/XANDlgFrame.h"

class XAN2DIndication;
class XANDlgFile;
class XANIndicator;
class XANMMediaImage2DViewer;
class XANMMediaImageDlgColorAdjust;
class XANMMediaImageDlgColorEdit;
class XANMMediaImageDlgFrmCommandBar;
class XANMMediaImageDlgFrmDrawingColors;
class XANMMediaImageDlgFrmPalette;
class XANMMediaImageDlgFrmPreview;
class XANMMediaImageDlgFrmToolBar;
class XANMMediaImageDlgInfo;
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
  // Rebuilds the editor window's title from the label, path, size and modified mark.
  void UpdateTitle();
  // Shows picture (the working picture or a scratch copy) in the viewer and the preview
  // without reframing.
  void ShowPicture(XANPixelImage* picture);

  // Preview side for an icon of that size (m + 2 up to m = 100, else 100).
  static int PreviewSide(int width, int height);

  // Image commands (command bar, colour edit requests).
  int ConfirmClear();
  void ClearImage();
  void FlipImage();
  bool OpenSaveDialog();
  int ConfirmOverwrite();
  bool WriteImage();
  void ShowProperties();
  void OpenColorAdjust();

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

 private:
  // Construction steps (assembly).
  void BuildChildren();
  void BuildCommandBar();
  void BuildViewer();
  void BuildPreview();
  void BuildColorEdit();
  void BuildColors();
  void BuildToolBar();
  void LinkToolBar();
  void LayOut();
  void DetachViewer();

  // Gestures from the viewer's default background indicator.
  void OnBeginManipulate(XANCommand* sender, XANNotification* notification,
                         XANClientData clientData);
  void OnManipulate(XANCommand* sender, XANNotification* notification, XANClientData clientData);
  void OnEndManipulate(XANCommand* sender, XANNotification* notification, XANClientData clientData);
  enum class Phase { Press, Drag, Release };
  void Dispatch(Phase phase, const XAN2DIndication& point);

  // Drawing steps.
  void ReadPoint(const XAN2DIndication& point, int& x, int& y);
  void StampBrush(const XAN2DIndication& point);
  void StampAirbrush(const XAN2DIndication& point);
  void StrokeSegment(const XAN2DIndication& point);
  void StartStroke(const XAN2DIndication& point);
  void StartShape(const XAN2DIndication& point);
  void PreviewLine(const XAN2DIndication& point);
  void PreviewRect(const XAN2DIndication& point);
  void PreviewEllipse(const XAN2DIndication& point);
  void CommitLine(const XAN2DIndication& point);
  void CommitRect(const XAN2DIndication& point);
  void CommitEllipse(const XAN2DIndication& point);
  void FloodFill(const XAN2DIndication& point);
  void PickColor(const XAN2DIndication& point);
  // One place renders each shape, for the preview and the commit alike.
  void RenderLine(XANPixelImage* target);
  void RenderRectangle(XANPixelImage* target);
  void RenderEllipse(XANPixelImage* target);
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
  // The kept spans, as one rectangle for every 4 rows, added to the change of this event;
  // and that change told to the navigator, so that it resamples only there.
  void AddScratchChange();
  void NoteScratchChange();
  // Modified := 1 and a new title.
  void Mark();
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
  // navigator resamples it all) and its change stamp before them.
  std::unique_ptr<int[]> ScratchChanges;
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
  XANMMediaImageDlgFrmPalette* Palette = nullptr;
  XANMMediaImageDlgFrmDrawingColors* DrawingColors = nullptr;
  XANMMediaImageDlgColorEdit* ColorEdit = nullptr;
  XANMMediaImageDlgFrmToolBar* ToolBar = nullptr;
  EditMode ActiveMode = EditMode::Pick;
  unsigned char ToolChanged = 0;
  FillMode FillStyle = FillMode::Frame;
  std::int32_t BrushShape = XANMMIPoint2;  // an XANMMIBrush value, written by the tool bar
  XANMMediaImageDlgFrmCommandBar* CommandBar = nullptr;
  XANDlgFile* SaveDialog = nullptr;
  XANMMediaImageDlgInfo* InfoDialog = nullptr;
  XANMMediaImageDlgColorAdjust* ColorAdjust = nullptr;
};
