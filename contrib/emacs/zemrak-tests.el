;;; zemrak-tests.el --- ERT tests of zemrak.el  -*- lexical-binding: t; -*-

;;; Commentary:

;; Run with the filter named by $ZEMRAK_UNFOLD (or found in `exec-path'):
;;
;;   ZEMRAK_UNFOLD=build/cli/zemrak-unfold emacs --batch -Q -L contrib/emacs \
;;     -l zemrak-tests -f ert-run-tests-batch-and-exit
;;
;; The joins themselves are the filter's business: these tests compare
;; what zemrak.el makes of a buffer with what the filter writes for the
;; same text run through it directly.

;;; Code:

(require 'ert)
(require 'cl-lib)
(require 'package)
(require 'zemrak)

(defvar zemrak-tests--program (or (getenv "ZEMRAK_UNFOLD") "zemrak-unfold"))

(defconst zemrak-tests--body
  "いつも大変お世話になっております。株式会社サンプル商事の佐藤で
ございます。先日はお忙しいところ打ち合わせのお時間をいただき、
誠にありがとうございました。

> 既存の在庫管理システムとのデータ連携は可能でしょうか。また、
> 移行作業の期間中も通常どおり受注を受け付けられるでしょうか。

データ連携につきましては、現在お使いの在庫管理システムから毎日
決まった時刻にデータを取り込む形で対応できる見込みです。

--
株式会社サンプル商事　営業部
佐藤 花子
電話：03-1234-5678
"
  "A mail body with soft wraps, a quotation and a signature.")

(defmacro zemrak-tests--with-filter (&rest body)
  "Run BODY with `zemrak-program' set to the filter under test."
  (declare (indent 0))
  `(let ((zemrak-program zemrak-tests--program)
         (zemrak-arguments nil)
         (zemrak-joiner nil))
     ,@body))

(defun zemrak-tests--run-filter (bytes &rest arguments)
  "The output of the filter for the unibyte string BYTES and ARGUMENTS."
  (with-temp-buffer
    (set-buffer-multibyte nil)
    (let ((coding-system-for-read 'binary)
          (coding-system-for-write 'binary))
      (should (eql 0 (apply #'call-process-region bytes nil zemrak-tests--program
                            nil t nil arguments))))
    (buffer-string)))

(defun zemrak-tests--joined (text)
  "TEXT as the filter joins it when run on it directly in UTF-8."
  (decode-coding-string
   (zemrak-tests--run-filter (encode-coding-string text 'utf-8-unix) "--encoding=utf-8")
   'utf-8-unix))

(defun zemrak-tests--messages-of (function)
  "Call FUNCTION; return its value and the messages it showed, as a cons."
  (let (messages)
    (cl-letf (((symbol-function 'message)
               (lambda (format &rest arguments)
                 (push (apply #'format-message format arguments) messages))))
      (cons (funcall function) messages))))

;;; The package itself

(ert-deftest zemrak-package-headers ()
  "package.el reads the headers: name, version and requirements."
  (with-temp-buffer
    (insert-file-contents (locate-library "zemrak.el"))
    (let ((description (package-buffer-info)))
      (should (eq (package-desc-name description) 'zemrak))
      (should (equal (package-desc-version description) '(2 1 0)))
      (should (assq 'emacs (package-desc-reqs description))))))

;;; Coding systems

(ert-deftest zemrak-coding-round-trips ()
  "Text decoded from each coding system comes back as the filter joins it
in that coding system, and encodes back to the same text."
  (zemrak-tests--with-filter
    (dolist (case '((utf-8-unix "utf-8")
                    (euc-jp-unix "euc-jp")
                    (cp932-unix "cp932")
                    (japanese-shift-jis-unix "shift_jis")
                    (iso-2022-jp-unix "iso-2022-jp")))
      (let* ((coding (car case))
             (raw (encode-coding-string zemrak-tests--body coding))
             (expected (decode-coding-string
                        (zemrak-tests--run-filter raw (concat "--encoding=" (cadr case)))
                        coding)))
        (ert-info ((format "%s" coding))
          (should-not (equal expected zemrak-tests--body)) ; something is joined
          (with-temp-buffer
            (insert (decode-coding-string raw coding))
            (should (zemrak-unfold-region (point-min) (point-max)))
            (should (equal (buffer-string) expected))
            (should (equal (decode-coding-string
                            (encode-coding-string (buffer-string) coding) coding)
                           expected))))))))

(ert-deftest zemrak-raw-bytes-kept ()
  "A byte that did not decode stays in place, with the breaks around it."
  (zemrak-tests--with-filter
    (let ((text (concat zemrak-tests--body
                        (decode-coding-string "\377\376" 'utf-8-unix) "\n"
                        zemrak-tests--body)))
      (with-temp-buffer
        (insert text)
        (should (zemrak-unfold-region (point-min) (point-max)))
        (should (equal (buffer-string) (zemrak-tests--joined text)))))))

;;; Properties, overlays and markers

(defun zemrak-tests--article ()
  "Fill the current buffer with an article as Gnus shows one.
Return the attachment button's overlay and a marker at the second
paragraph."
  (insert "From: 佐藤 花子 <hanako.sato@example.co.jp>\n"
          "Subject: ご報告\n\n")
  (let ((body (point))
        marker)
    (insert zemrak-tests--body)
    (insert-text-button "[2. application/pdf; 見積書.pdf]"
                        'face 'gnus-button 'action #'ignore)
    (insert "\n")
    (let ((overlay (make-overlay (save-excursion (forward-line -1) (point))
                                 (1- (point)))))
      (overlay-put overlay 'gnus-attachment t)
      (insert zemrak-tests--body)
      (goto-char body)
      (search-forward "データ連携につきましては")
      (setq marker (copy-marker (match-beginning 0)))
      (goto-char (point-max))
      (search-backward "佐藤 花子")
      (put-text-property (point) (line-end-position) 'face 'gnus-signature)
      (list overlay marker))))

(ert-deftest zemrak-article-keeps-buttons-and-properties ()
  "Unfolding the article body changes only the joined breaks: the
button, its overlay, a face and a marker keep their text."
  (zemrak-tests--with-filter
    (with-temp-buffer
      (cl-destructuring-bind (overlay marker) (zemrak-tests--article)
        (let* ((header (buffer-substring (point-min) (zemrak--body-start)))
               (body (buffer-substring-no-properties (zemrak--body-start) (point-max))))
          (setq buffer-read-only t)
          (zemrak-unfold)
          (should (equal (buffer-string) (concat header (zemrak-tests--joined body))))
          (should (equal (buffer-substring (overlay-start overlay) (overlay-end overlay))
                         "[2. application/pdf; 見積書.pdf]"))
          (let ((button (button-at (overlay-start overlay))))
            (should button)
            (should (eq (button-get button 'action) #'ignore))
            (should (equal (button-label button) "[2. application/pdf; 見積書.pdf]")))
          (should (looking-at-p "佐藤 花子")) ; point did not move off the signature
          (should (eq (get-text-property (point) 'face) 'gnus-signature))
          (should (equal (buffer-substring marker (+ marker 12)) "データ連携につきましては")))))))

(ert-deftest zemrak-region-only ()
  "With an active region only the region is unfolded."
  (zemrak-tests--with-filter
    (with-temp-buffer
      (insert zemrak-tests--body "\n" zemrak-tests--body)
      (transient-mark-mode 1)
      (set-mark (point-min))
      (goto-char (1+ (length zemrak-tests--body)))
      (zemrak-unfold)
      (should (equal (buffer-string)
                     (concat (zemrak-tests--joined zemrak-tests--body)
                             "\n" zemrak-tests--body))))))

(ert-deftest zemrak-joiner-face ()
  "With `zemrak-joiner' set, the joins hold it in the face `zemrak-joiner'."
  (zemrak-tests--with-filter
    (let ((zemrak-joiner "|"))
      (with-temp-buffer
        (insert zemrak-tests--body)
        (zemrak-unfold-region (point-min) (point-max))
        (should (equal (buffer-string)
                       (decode-coding-string
                        (zemrak-tests--run-filter
                         (encode-coding-string zemrak-tests--body 'utf-8-unix)
                         "--encoding=utf-8" "--joiner=|")
                        'utf-8-unix)))
        (goto-char (point-min))
        (let ((marks 0))
          (while (search-forward "|" nil t)
            (should (eq (get-text-property (match-beginning 0) 'face) 'zemrak-joiner))
            (cl-incf marks))
          (should (> marks 0)))))))

;;; Gnus

(ert-deftest zemrak-gnus-treatment ()
  "Loaded before gnus-art, the treatment runs in Gnus's treatment pass
for the plain-text part it is narrowed to, after Gnus fills long lines."
  (require 'gnus-art)
  (let ((entry (assq 'gnus-treat-zemrak-unfold gnus-treatment-function-alist)))
    (should entry)
    (should (eq (cadr (memq (assq 'gnus-treat-fill-long-lines gnus-treatment-function-alist)
                            gnus-treatment-function-alist))
                entry))
    (zemrak-tests--with-filter
      (dolist (case '(("text/plain" . t) ("text/html" . nil)))
        (ert-info ((car case))
          (with-temp-buffer
            (cl-destructuring-bind (overlay _marker) (zemrak-tests--article)
              (let* ((part-start (copy-marker (overlay-end overlay)))
                     (part (buffer-substring-no-properties part-start (point-max)))
                     (before (buffer-substring (point-min) part-start))
                     (gnus-treat-zemrak-unfold '(typep "text/plain"))
                     (gnus-treatment-function-alist (list entry))
                     (gnus-summary-buffer nil))
                (save-restriction
                  (narrow-to-region (1+ part-start) (point-max))
                  (gnus-treat-article nil 2 2 (car case)))
                (should (equal-including-properties
                         (buffer-substring (point-min) part-start) before))
                (should (equal (buffer-substring-no-properties (1+ part-start) (point-max))
                               (if (cdr case)
                                   (zemrak-tests--joined (substring part 1))
                                 (substring part 1))))))))))))

;;; Failures

(ert-deftest zemrak-failures-leave-text ()
  "A missing program or a failing one shows a message, signals nothing
and leaves the text as it was."
  (dolist (case `(("missing program" "zemrak-unfold-not-installed" nil "not found")
                  ("missing file" "/nonexistent/zemrak-unfold" nil "not found")
                  ("usage error" ,zemrak-tests--program ("--no-such-option") "failed (2)")))
    (ert-info ((car case))
      (let ((zemrak-program (nth 1 case))
            (zemrak-arguments (nth 2 case)))
        (with-temp-buffer
          (zemrak-tests--article)
          (let* ((before (buffer-string))
                 (result (zemrak-tests--messages-of #'zemrak-unfold)))
            (should-not (car result))
            (should (cl-some (lambda (m) (string-match-p (nth 3 case) m)) (cdr result)))
            (should (equal-including-properties (buffer-string) before))))))))

(ert-deftest zemrak-gnus-treatment-without-program ()
  "The treatment with the program missing leaves the article as it is."
  (require 'gnus-art)
  (let ((zemrak-program "zemrak-unfold-not-installed"))
    (with-temp-buffer
      (insert zemrak-tests--body)
      (zemrak-tests--messages-of #'zemrak-gnus-treat)
      (should (equal (buffer-string) zemrak-tests--body)))))

(provide 'zemrak-tests)

;;; zemrak-tests.el ends here
