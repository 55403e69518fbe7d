// The npm package installs from its tarball into an empty project without a
// network and joins text under Node through the package's own entry.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { mkdtempSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';

const tarball = process.env.ZEMRAK_NPM_TARBALL;

test('the packed package installs offline and joins a folded line', { skip: !tarball && 'ZEMRAK_NPM_TARBALL not set' }, () => {
  const project = mkdtempSync(join(tmpdir(), 'zemrak-npm-'));
  try {
    writeFileSync(join(project, 'package.json'), '{"name": "user", "private": true, "type": "module"}');
    execFileSync('npm', ['install', '--offline', '--no-audit', '--no-fund', '--ignore-scripts', tarball],
      { cwd: project, stdio: 'pipe' });
    writeFileSync(join(project, 'use.mjs'), `
      import createZemrak, { ZemrakError } from 'zemrak';
      const zemrak = await createZemrak();
      const mail = '打ち合わせの日程ですが、来週の火曜日か水曜日の午後でご都合の\\nよい時間をお知らせください。\\n';
      let refused = false;
      try { zemrak.unfold(mail, { rules: 'none' }); } catch (e) { refused = e instanceof ZemrakError; }
      console.log(JSON.stringify({ joined: zemrak.unfold(mail), verdicts: zemrak.verdicts(mail), refused }));
    `);
    const result = JSON.parse(execFileSync('node', ['use.mjs'], { cwd: project, encoding: 'utf8' }));
    assert.equal(result.joined,
      '打ち合わせの日程ですが、来週の火曜日か水曜日の午後でご都合のよい時間をお知らせください。\n');
    assert.equal(result.verdicts.length, 1);
    assert.equal(result.verdicts[0].join, true);
    assert.equal(result.refused, true);
  } finally {
    rmSync(project, { recursive: true, force: true });
  }
});
