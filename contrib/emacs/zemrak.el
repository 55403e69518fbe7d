;;; zemrak.el --- Join the soft wraps of hard-wrapped Japanese mail  -*- lexical-binding: t; -*-

;; Copyright (C) 2026 zemrak maintainers

;; Author: zemrak maintainers
;; Version: 2.1.0
;; Package-Requires: ((emacs "27.1"))
;; Keywords: mail, i18n
;; SPDX-License-Identifier: MIT

;;; Commentary:

;; Mail programs fold long lines of Japanese text at a fixed width.  This
;; package runs the text on display through the filter `zemrak-unfold',
;; which joins the breaks that are soft wraps and keeps the real ones.
;; The text is replaced with `replace-buffer-contents', so only the joined
;; breaks change: attachment buttons, faces and markers elsewhere stay.
;;
;;   M-x zemrak-unfold        the region, or else the article body
;;
;; Gnus, as an article treatment:
;;
;;   (require 'zemrak)
;;   (setq gnus-treat-zemrak-unfold '(typep "text/plain"))
;;
;; mu4e 1.8 (Debian 12) renders its view with Gnus and runs Gnus's
;; treatments, so the line above is all it needs.  Where mu4e has
;; `mu4e-view-rendered-hook', run after the view is complete:
;;
;;   (add-hook 'mu4e-view-rendered-hook #'zemrak-mu4e-view-unfold)
;;
;; The text goes to the filter in UTF-8 and comes back in UTF-8, whatever
;; coding system the message was decoded from.  When the program cannot
;; be found or fails, a message says so and the text stays as it was.

;;; Code:

(defgroup zemrak nil
  "Join the soft-wrapped lines of Japanese mail on display."
  :group 'mail
  :prefix "zemrak-")

(defcustom zemrak-program "zemrak-unfold"
  "The filter program: a name looked up in `exec-path', or a file name."
  :type 'string)

(defcustom zemrak-arguments nil
  "Further arguments for `zemrak-program', such as (\"--joiner=\").
They come after the ones this package passes, so they take precedence."
  :type '(repeat string))

(defcustom zemrak-joiner nil
  "The mark written at each joined break, shown in the face `zemrak-joiner'.
nil leaves the mark to the program (its own default, or a --joiner
option in `zemrak-arguments'), without a face."
  :type '(choice (const :tag "The program's own" nil) string))

(defcustom zemrak-replace-max-seconds 2
  "How long `replace-buffer-contents' may compare the old and new text.
Past that time the text is replaced whole, and markers and properties
inside it are not kept.  nil means no limit."
  :type '(choice (const :tag "No limit" nil) number))

(defface zemrak-joiner '((t :inherit shadow))
  "Face of the mark at a joined break, when `zemrak-joiner' is set.")

(defvar gnus-treatment-function-alist)
(defvar gnus-article-buffer)

(defconst zemrak--placeholder (string #x10FFFD)
  "Joiner passed to the program when `zemrak-joiner' is set.
A noncharacter that no Japanese legacy encoding has; each one in the
output is replaced by `zemrak-joiner' with its face.")

(defun zemrak--program-file ()
  "The absolute file name of `zemrak-program', or nil when there is none."
  (let ((file (executable-find zemrak-program)))
    (and file (file-executable-p file) file)))

(defun zemrak--arguments (text)
  "The arguments of the program for TEXT, which goes to it in UTF-8."
  (append '("--encoding=utf-8")
          (when (and zemrak-joiner
                     (not (string-match-p zemrak--placeholder text)))
            (list (concat "--joiner=" zemrak--placeholder)))
          zemrak-arguments))

(defun zemrak--mark-joins ()
  "Replace each placeholder in the current buffer with the styled joiner."
  (goto-char (point-min))
  (let ((joiner (propertize zemrak-joiner 'face 'zemrak-joiner)))
    (while (search-forward zemrak--placeholder nil t)
      (replace-match joiner t t))))

(defun zemrak--survives-utf-8-p (start end)
  "Whether the text from START to END comes back the same from UTF-8.
Unicode characters do, and so do raw bytes unless they form UTF-8
sequences together."
  (let ((text (buffer-substring-no-properties start end)))
    (string= text (decode-coding-string (encode-coding-string text 'utf-8-unix)
                                        'utf-8-unix))))

(defun zemrak--run (start end program output)
  "Run PROGRAM on the text from START to END, writing to buffer OUTPUT.
Return nil on success, or else a one-line description of the failure."
  (let* ((text (buffer-substring-no-properties start end))
         (errors (make-temp-file "zemrak-errors"))
         (coding-system-for-write 'utf-8-unix)
         (coding-system-for-read 'utf-8-unix)
         ;; The program runs here, whatever directory the buffer is in.
         (default-directory (if (file-remote-p default-directory)
                                temporary-file-directory
                              default-directory)))
    (unwind-protect
        (let ((status (apply #'call-process-region text nil program
                             nil (list output errors) nil
                             (zemrak--arguments text))))
          (unless (eql status 0)
            (format "%s failed (%s): %s"
                    zemrak-program status
                    (with-temp-buffer
                      (insert-file-contents errors)
                      (string-trim (buffer-substring (point-min)
                                                     (line-end-position)))))))
      (delete-file errors))))

;;;###autoload
(defun zemrak-unfold-region (start end)
  "Join the soft-wrapped lines between START and END in place.
Only the joined breaks change, so text properties, overlays and markers
of the rest of the text stay.  Return non-nil when the text was run
through the program; when the program is missing or fails, show a
message and leave the text as it is."
  (interactive "r")
  (let ((program (zemrak--program-file)))
    (cond
     ((not program)
      (message "zemrak: %s not found; install zemrak-unfold or set `zemrak-program'"
               zemrak-program)
      nil)
     ((not (zemrak--survives-utf-8-p start end))
      (message "zemrak: the text has characters without a UTF-8 form; left as it was")
      nil)
     (t
      (let ((output (generate-new-buffer " *zemrak-unfold*")))
        (unwind-protect
            (let ((failure (zemrak--run start end program output)))
              (if failure
                  (progn (message "zemrak: %s" failure) nil)
                (when zemrak-joiner
                  (with-current-buffer output (zemrak--mark-joins)))
                (save-excursion
                  (save-restriction
                    (narrow-to-region start end)
                    (let ((inhibit-read-only t))
                      (replace-buffer-contents output zemrak-replace-max-seconds))))
                t))
          (kill-buffer output)))))))

(defun zemrak--body-start ()
  "Where the body of the message in the current buffer starts.
That is after the first empty line, or the start of the accessible text
when there is none."
  (save-excursion
    (goto-char (point-min))
    (if (re-search-forward "^$" nil t)
        (min (1+ (point)) (point-max))
      (point-min))))

;;;###autoload
(defun zemrak-unfold-article ()
  "Join the soft-wrapped lines of the article body on display.
In a Gnus summary buffer, the body in the article buffer."
  (interactive)
  (with-current-buffer (if (and (derived-mode-p 'gnus-summary-mode)
                                (buffer-live-p (get-buffer gnus-article-buffer)))
                           gnus-article-buffer
                         (current-buffer))
    (zemrak-unfold-region (zemrak--body-start) (point-max))))

;;;###autoload
(defun zemrak-unfold ()
  "Join the soft-wrapped lines of the active region, or else of the article body."
  (interactive)
  (if (use-region-p)
      (zemrak-unfold-region (region-beginning) (region-end))
    (zemrak-unfold-article)))

;;; Gnus

;;;###autoload
(defcustom gnus-treat-zemrak-unfold nil
  "Join the soft-wrapped lines of Japanese text with `zemrak-unfold'.
Valid values are nil, t, `head', `first', `last', an integer or a
predicate, as for the other treatments; \\='(typep \"text/plain\")
unfolds every plain-text part.  See Info node `(gnus)Customizing
Articles'."
  :group 'zemrak
  :type '(choice (const :tag "Off" nil)
                 (const :tag "On" t)
                 (const :tag "Plain text parts" (typep "text/plain"))
                 (sexp :tag "Other")))

(defun zemrak-gnus-treat ()
  "Gnus treatment: unfold the part on display.
Gnus narrows the article buffer to the part before calling it."
  (zemrak-unfold-region (point-min) (point-max)))

(defun zemrak--gnus-register ()
  "Add the treatment to Gnus's list, after the pass that fills long lines.
That pass would fold the joined lines again; the hard-wrapped lines it
sees first are shorter than the window."
  (unless (assq 'gnus-treat-zemrak-unfold gnus-treatment-function-alist)
    (let* ((entry (list 'gnus-treat-zemrak-unfold #'zemrak-gnus-treat))
           (fill (memq (assq 'gnus-treat-fill-long-lines gnus-treatment-function-alist)
                       gnus-treatment-function-alist)))
      (if fill
          (setcdr fill (cons entry (cdr fill)))
        (setq gnus-treatment-function-alist
              (append gnus-treatment-function-alist (list entry)))))))

;;;###autoload
(with-eval-after-load 'gnus-art (require 'zemrak))
(with-eval-after-load 'gnus-art (zemrak--gnus-register))

;;; mu4e

;;;###autoload
(defun zemrak-mu4e-view-unfold ()
  "Unfold the body of the message in a mu4e view buffer.
For `mu4e-view-rendered-hook', which runs once the view is complete.
mu4e versions without that hook run Gnus's treatments instead: see
`gnus-treat-zemrak-unfold'."
  (zemrak-unfold-region (zemrak--body-start) (point-max)))

(provide 'zemrak)

;;; zemrak.el ends here
